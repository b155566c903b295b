import QtQuick
import QtQuick.Controls.Basic
import Pellora

// "Continue securely in browser": the filled accent button of the sign-in panel.
Button {
    id: control

    implicitHeight: 44
    Accessible.name: qsTr("Continue securely in browser")
    Accessible.description: qsTr("Opens a secure browser session and returns to Pellora after sign-in")
    opacity: enabled ? 1 : 0.5

    background: Rectangle {
        radius: 8
        color: control.down ? Qt.darker(Theme.accent, 1.15) : (control.hovered ? Qt.lighter(Theme.accent, 1.1) : Theme.accent)
        FocusRing { shown: control.visualFocus }
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8
            SymbolImage {
                name: "safari"
                size: 15
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: qsTr("Continue securely in browser")
                textFormat: Text.PlainText
                font: Theme.headlineFont
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
