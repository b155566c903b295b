import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Pellora
import Pellora.Core

// How the server read a company search: a one-line banner for an exact or corrected match;
// for a company it does not track, a card offering to request it and the similar names.
ColumnLayout {
    id: panel

    property string kind: "exact"          // "exact", "corrected" or "missing"
    property string requestedCompanyName
    property bool requestAvailable: false
    property bool requestWasSubmitted: false
    property var similarCompanies: []

    signal request()
    signal openCompany(var companyId)

    spacing: 14

    Rectangle {
        objectName: "companies.search.resolution"
        visible: panel.kind !== "missing"
        Layout.fillWidth: true
        implicitHeight: bannerRow.implicitHeight + 18
        radius: 4
        color: Theme.bgElevated
        Accessible.role: Accessible.StaticText
        Accessible.name: bannerTitle.text + ", " + bannerBadge.text
        RowLayout {
            id: bannerRow
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8
            SymbolImage {
                name: panel.kind === "exact" ? "checkmark.seal.fill" : "wand.and.stars"
                size: 13
                color: Theme.accent
            }
            Text {
                id: bannerTitle
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: panel.kind === "exact" ? qsTr("Exact company") : qsTr("Corrected company")
                font: Theme.font(12, Font.DemiBold)
                color: Theme.textPrimary
            }
            Text {
                id: bannerBadge
                textFormat: Text.PlainText
                text: panel.kind === "exact" ? qsTr("Exact match") : qsTr("Corrected match")
                font: Theme.font(11, Font.Medium)
                color: Theme.textSecondary
            }
        }
    }

    Rectangle {
        objectName: "companies.search.missing"
        visible: panel.kind === "missing"
        Layout.fillWidth: true
        implicitHeight: card.implicitHeight + 36
        radius: 8
        color: Theme.bgElevated
        border.color: Theme.borderSubtle
        ColumnLayout {
            id: card
            anchors.fill: parent
            anchors.margins: 18
            spacing: 10
            SymbolImage {
                Layout.alignment: Qt.AlignHCenter
                name: "building.2.crop.circle"
                size: 32
                color: Theme.accent
            }
            // A name with no spaces (a pasted address) still wraps, and a long one ends in "…".
            Text {
                objectName: "companies.search.missing-title"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                maximumLineCount: 3
                elide: Text.ElideRight
                text: qsTr("Pellora doesn’t monitor %1 yet").arg(panel.requestedCompanyName)
                textFormat: Text.PlainText
                font: Theme.font(16, Font.DemiBold)
                color: Theme.textPrimary
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("Request it and we’ll use your feedback to prioritize which company to add next.")
                font: Theme.captionFont
                color: Theme.textSecondary
            }
            // A button, so that Tab reaches it and Space presses it; the ring shows where the
            // keys are.
            T.AbstractButton {
                id: requestButton
                objectName: "companies.search.request"
                readonly property bool enabledNow: panel.requestAvailable && !panel.requestWasSubmitted
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: card.width
                implicitWidth: requestRow.implicitWidth + 28
                implicitHeight: requestRow.implicitHeight + 16
                enabled: enabledNow
                opacity: enabledNow ? 1 : 0.5
                Accessible.role: Accessible.Button
                Accessible.name: requestLabel.text
                onClicked: panel.request()
                background: Rectangle {
                    radius: 6
                    color: Theme.accent
                    border.color: Theme.textPrimary
                    border.width: requestButton.visualFocus ? 2 : 0
                }
                contentItem: Item {
                    RowLayout {
                        id: requestRow
                        anchors.centerIn: parent
                        spacing: 6
                        SymbolImage {
                            name: panel.requestWasSubmitted ? "checkmark.circle.fill" : "plus.circle.fill"
                            size: 13
                            color: "white"
                        }
                        Text {
                            id: requestLabel
                            // The button stays inside the card: a long name ends in "…".
                            Layout.maximumWidth: card.width - 28 - requestRow.spacing - 13
                            elide: Text.ElideRight
                            text: panel.requestWasSubmitted ? qsTr("Request sent") : qsTr("Request %1").arg(panel.requestedCompanyName)
                            textFormat: Text.PlainText
                            font: Theme.font(13, Font.DemiBold)
                            color: "white"
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "companies.search.similar"
        visible: panel.kind === "missing" && panel.similarCompanies.length > 0
        Layout.fillWidth: true
        implicitHeight: similarColumn.implicitHeight + 24
        radius: 4
        color: Theme.bgSurface
        ColumnLayout {
            id: similarColumn
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: panel.similarCompanies.length === 1 ? qsTr("One similar name")
                                                          : qsTr("%1 similar names").arg(panel.similarCompanies.length)
                font: Theme.font(12, Font.DemiBold)
                color: Theme.textPrimary
            }
            // The names change with each search, and the card is hidden while one is
            // answered: a positioner holds them, since a hidden layout keeps removed items and
            // reads them on its next resize.
            Column {
                id: similarRows
                Layout.fillWidth: true
                spacing: similarColumn.spacing
                Repeater {
                    model: panel.similarCompanies
                    delegate: PlainButton {
                        id: similarRow
                        required property var modelData
                        objectName: "companies.search.similar." + modelData.id
                        width: similarRows.width
                        implicitHeight: 44
                        text: similarRow.modelData.name
                        onClicked: panel.openCompany(similarRow.modelData.id)
                        background: Rectangle {
                            radius: 4
                            color: similarRow.hovered ? Theme.bgElevated : "transparent"
                        }
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 6
                            anchors.rightMargin: 6
                            spacing: 10
                            CompanyLogoView {
                                url: similarRow.modelData.logoURL
                                fallbackURL: similarRow.modelData.fallbackLogoURL
                                companyName: similarRow.modelData.name
                                size: 28
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    objectName: "name"
                                    Layout.fillWidth: true
                                    elide: Text.ElideRight
                                    text: similarRow.modelData.name
                                    textFormat: Text.PlainText
                                    font: Theme.font(13, Font.DemiBold)
                                    color: Theme.textPrimary
                                }
                                Text {
                                    Layout.fillWidth: true
                                    elide: Text.ElideRight
                                    text: similarRow.modelData.domain !== "" ? similarRow.modelData.domain : qsTr("Company website unavailable")
                                    textFormat: Text.PlainText
                                    font: Theme.font(11)
                                    color: Theme.textMuted
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: qsTr("%1 Jobs").arg(Number(similarRow.modelData.totalJobCount).toLocaleString(Qt.locale(), "f", 0))
                                font: Theme.font(11, Font.Medium)
                                color: Theme.textSecondary
                            }
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.topMargin: 2
                wrapMode: Text.Wrap
                text: qsTr("These names are similar, but they are not the company you searched for.")
                font: Theme.font(11)
                color: Theme.textMuted
            }
        }
    }
}
