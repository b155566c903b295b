import QtQuick
import Pellora

// A button of the tour: its label carries its look (PremiumButtonStyle), Tab reaches it and
// Return, Enter or Space press it, with a focus ring while it has the keyboard focus.
// `hovered` follows the pointer for the labels that change with it.
PremiumButtonStyle {
    id: button

    // The focus ring's corner radius, the label's own.
    property real focusRadius: 8

    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        z: -1
        visible: button.visualFocus || (button.activeFocus && button.focusReason !== Qt.MouseFocusReason)
        radius: button.focusRadius + 3
        color: "transparent"
        border.width: 2
        border.color: Theme.withOpacity(Theme.accentHover, 0.7)
    }
}
