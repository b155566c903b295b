import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The LinkedIn mark that opens a person's profile in the browser; an address that is not
// an https page of LinkedIn opens nothing.
AbstractButton {
    id: button

    property string urlString

    objectName: "connections.linkedin-link"
    implicitWidth: 22
    implicitHeight: 22
    hoverEnabled: true
    activeFocusOnTab: true
    Accessible.name: qsTr("Open LinkedIn profile")
    onClicked: ConnectionLinks.openProfile(urlString)

    // Its words only while it shows: each job's people bring new buttons, and a hidden tip
    // named with each is an event a reader queues for nothing.
    PlainToolTip { visible: button.hovered; text: visible ? qsTr("Open LinkedIn profile ↗") : "" }

    contentItem: Item {
        LinkedInLogoImage {
            anchors.centerIn: parent
            size: 22
            opacity: button.hovered ? 1.0 : 0.9
            scale: button.hovered ? 1.08 : 1.0
        }
        Rectangle {
            anchors.fill: parent
            radius: 5
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, button.hovered || button.visualFocus ? 0.4 : 0)
        }
    }
    background: null
}
