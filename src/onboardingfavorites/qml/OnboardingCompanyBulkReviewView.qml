import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The review grid of a pasted company list: the rows the service found, corrected and
// could not find, each section a grid of cards, and a footnote that nothing happens
// before the step's confirmation. The step gives it the keys as a review arrives (and Tab
// reaches it), so that a reader hears it: it shows the keyboard's ring around it then,
// after a key.
Item {
    id: review

    required property BulkCompanyReviewRowsModel rows

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: review.width
        spacing: 14

        Repeater {
            model: [
                { title: qsTr("Found"), symbol: "checkmark.circle.fill", section: review.rows.foundRows, key: "found" },
                { title: qsTr("Similar"), symbol: "arrow.triangle.branch", section: review.rows.similarRows, key: "similar" },
                { title: qsTr("Not Monitored"), symbol: "building.2.crop.circle", section: review.rows.missingRows, key: "missing" }
            ]
            delegate: ColumnLayout {
                id: section
                required property var modelData
                objectName: "bulk-review.section." + modelData.key
                visible: modelData.section.count > 0
                Layout.fillWidth: true
                spacing: 8

                RowLayout {
                    spacing: 6
                    SymbolImage { name: section.modelData.symbol; size: 12; color: Theme.textSecondary }
                    Text {
                        text: section.modelData.title
                        textFormat: Text.PlainText
                        font: Theme.font(12, Font.DemiBold)
                        color: Theme.textSecondary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        objectName: "bulk-review.section-count." + section.modelData.key
                        text: section.modelData.section.count
                        textFormat: Text.PlainText
                        font: Theme.font(12, Font.DemiBold)
                        color: Theme.textMuted
                    }
                }
                // As many columns of at least 250 as fit, each card at most 360 wide; a row of
                // cards is as tall as its tallest card, whatever its texts need.
                Flow {
                    id: grid
                    readonly property int columns: Math.max(1, Math.floor((width + spacing) / 260))
                    readonly property real cardWidth: Math.min(360, Math.floor((width - (columns - 1) * spacing) / columns))
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        model: section.modelData.section
                        delegate: Item {
                            id: cell
                            required property int index
                            required property var model
                            width: grid.cardWidth
                            height: card.height
                            BulkReviewCard {
                                id: card
                                width: cell.width
                                rows: review.rows
                                rowId: cell.model.rowId
                                kind: cell.model.kind
                                input: cell.model.input
                                name: cell.model.name
                                hasCompany: cell.model.hasCompany
                                logoURL: cell.model.logoURL
                                fallbackLogoURL: cell.model.fallbackLogoURL
                                detail: cell.model.detail
                                disposition: cell.model.disposition
                                outcome: cell.model.outcome
                                editedName: cell.model.editedName
                                canRequest: cell.model.canRequest
                                actions: cell.model.actions
                            }
                        }
                    }
                }
            }
        }

        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Nothing is added or requested until you confirm.")
            textFormat: Text.PlainText
            font: Theme.font(11)
            color: Theme.textMuted
        }
    }

    // A click never gives it the keys, but a click on Review leads the step to: the ring then
    // follows the last input as a control's does.
    FocusRing { shown: review.activeFocus && InputModality.keyboard; radius: 12 }
}
