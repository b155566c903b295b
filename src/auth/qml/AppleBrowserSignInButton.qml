import QtQuick
import QtQuick.Controls.Basic
import Pellora

// "Sign in with Apple", which continues in the browser: an outlined full-width button with a
// note under it. The whole outlined rectangle takes clicks.
Column {
    id: control

    property var action: null

    spacing: 4

    Button {
        id: button
        objectName: "appleButton"
        width: control.width
        height: 44
        Accessible.name: qsTr("Sign in with Apple")
        Accessible.description: qsTr("Continues in your browser and returns to Pellora after sign-in")
        onClicked: if (control.action) control.action()
        opacity: enabled ? 1 : 0.5

        background: Rectangle {
            radius: 8
            color: button.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
            border.width: 1
            border.color: Theme.borderDefault
            FocusRing { shown: button.visualFocus }
        }
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 8
                AppleLogo {
                    size: 14
                    color: Theme.textPrimary
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: qsTr("Sign in with Apple")
                    textFormat: Text.PlainText
                    font: Theme.headlineFont
                    color: Theme.textPrimary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    Text {
        text: qsTr("Continues in your browser.")
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textMuted
    }
}
