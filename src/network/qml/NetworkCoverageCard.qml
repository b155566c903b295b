import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// How the user's network covers their targets: one headline sentence (its number in the
// accent), an optional caption, and up to six companies where they know people.
Rectangle {
    id: card

    required property NetworkHomeModel model
    readonly property var headline: model.coverageHeadline

    visible: model.showsCoverage
    implicitHeight: visible ? content.implicitHeight + 32 : 0
    radius: 12
    color: Theme.bgContent
    border.width: 1
    border.color: Theme.borderDefault

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        // The sentence in three pieces, each plain text, wrapping as one line of words would.
        Flow {
            objectName: "network.coverage-headline"
            Layout.fillWidth: true
            spacing: 0
            Repeater {
                model: [
                    { text: card.headline.first || "", accent: false },
                    { text: card.headline.middle || "", accent: true },
                    { text: card.headline.last || "", accent: false }
                ]
                delegate: Text {
                    required property var modelData
                    width: Math.min(implicitWidth, parent.width)
                    text: modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font(20, Font.DemiBold)
                    color: modelData.accent ? Theme.accent : Theme.textSecondary
                }
            }
        }
        Flow {
            Layout.fillWidth: true
            visible: (card.headline.captionLead || "").length > 0 || (card.headline.caption || "").length > 0
            Text {
                visible: text.length > 0
                text: card.headline.captionLead || ""
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
            }
            Text {
                width: Math.min(implicitWidth, parent.width)
                text: card.headline.caption || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.captionFont
                color: Theme.textMuted
            }
        }

        Rectangle {
            visible: companies.count > 0
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.borderSubtle
        }
        Text {
            visible: companies.count > 0
            text: qsTr("Where you know people").toUpperCase()
            textFormat: Text.PlainText
            font: Theme.font(11, Font.DemiBold)
            color: Theme.textMuted
        }
        Column {
            Layout.fillWidth: true
            visible: companies.count > 0
            Repeater {
                id: companies
                model: card.model.warmIntroCompanies
                delegate: Column {
                    id: entry
                    required property var rowData
                    required property int index
                    width: parent.width
                    RowLayout {
                        objectName: "network.warm-intro-" + entry.rowData.position
                        width: parent.width
                        height: lines.implicitHeight + 16
                        spacing: 10
                        ColumnLayout {
                            id: lines
                            Layout.fillWidth: true
                            spacing: 3
                            Text {
                                Layout.fillWidth: true
                                text: entry.rowData.company
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: Theme.font(13, Font.DemiBold)
                                color: Theme.textPrimary
                            }
                            Text {
                                Layout.fillWidth: true
                                text: entry.rowData.detail
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: Theme.font(12)
                                color: Theme.textSecondary
                            }
                        }
                        Item { Layout.preferredWidth: 8 }
                        Rectangle {
                            visible: entry.rowData.recent.length > 0
                            implicitWidth: badge.implicitWidth + 16
                            implicitHeight: badge.implicitHeight + 6
                            radius: height / 2
                            color: Theme.withOpacity(Theme.accent, 0.12)
                            Text {
                                id: badge
                                anchors.centerIn: parent
                                text: entry.rowData.recent
                                textFormat: Text.PlainText
                                font: Theme.font(10, Font.DemiBold)
                                color: Theme.accent
                            }
                        }
                    }
                    Rectangle {
                        visible: entry.index < companies.count - 1
                        width: parent.width
                        height: 1
                        color: Theme.borderSubtle
                    }
                }
            }
        }
    }
}
