import QtQuick
import Pellora

// A button of the update toast: the primary one on the accent, the secondary one on the
// surface with an outline.
PlainButton {
    id: button

    property bool primary: true
    property color tint: Theme.accent

    implicitWidth: label.implicitWidth + (primary ? 28 : 24)
    implicitHeight: label.implicitHeight + 14
    opacity: pressed ? 0.85 : 1
    ring.radius: 11
    background: Rectangle {
        radius: 8
        color: button.primary ? button.tint : Theme.withOpacity(Theme.bgSurface, 0.7)
        border.width: button.primary ? 0 : 1
        border.color: Theme.borderDefault
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        textFormat: Text.PlainText
        font: Theme.font(12, button.primary ? Font.DemiBold : Font.Medium)
        color: button.primary ? "white" : Theme.textSecondary
    }
}
