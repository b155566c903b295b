import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The way into the synced application profile from the profile screens: a card, shown only
// once the service has answered the schema read with success (asked each time the card is
// made), whose press presents the sheet with a fresh view model. The sheet stays open
// after a save; `saved` lets the screen refresh what it shows of the profile.
Item {
    id: entry

    // Make the availability check and each presentation's view model, as children of
    // `owner`; by default over the shared client.
    property var makeAvailability: function(owner) { return defaultAvailability.createObject(owner) }
    property alias makeViewModel: sheetHost.makeViewModel
    property ApplicationAgentProfileAvailability availability: null
    readonly property alias sheetHost: sheetHost

    // Whether the service offers the synced profile. The size follows this flag, never the
    // card's effective visibility, which changes while a hidden ancestor's layout is being
    // rebuilt.
    readonly property bool offered: availability !== null && availability.isAvailable

    signal saved()

    // Asks the service again (a kept screen shown again).
    function recheck() {
        if (availability)
            availability.startCheck()
    }

    implicitHeight: offered ? card.implicitHeight : 0
    Component.onCompleted: {
        availability = makeAvailability(entry)
        availability.startCheck()
    }

    AbstractButton {
        id: card
        objectName: "profile.applicationAgentProfile"
        visible: entry.offered
        width: parent.width
        padding: 16
        focusPolicy: Qt.StrongFocus
        text: qsTr("Synced application answers")
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.description: subtitle.text
        onClicked: sheetHost.present()

        contentItem: Row {
            spacing: 12
            SymbolImage {
                name: "arrow.triangle.2.circlepath"
                color: Theme.agentAccentBright
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                width: card.availableWidth - 2 * 12 - 2 * 20
                spacing: 2
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: card.text
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                Text {
                    id: subtitle
                    width: parent.width
                    text: qsTr("Edit the revision shared with Pellora, Codex, and Claude Code")
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                }
            }
            SymbolImage {
                name: "chevron.right"
                color: Theme.textSecondary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        background: Rectangle {
            radius: 8
            color: card.down ? Theme.bgElevated : Theme.bgContent
            border.width: card.visualFocus ? 2 : 1
            border.color: card.visualFocus ? Theme.accent : Theme.borderDefault
        }
    }

    ApplicationAgentProfileSheet {
        id: sheetHost
        onSaved: entry.saved()
    }
    Component {
        id: defaultAvailability
        ApplicationAgentProfileAvailability {}
    }
}
