import QtQuick
import Pellora

// A small bordered button of the step's cards: a plain-text title on a tinted outline,
// faded while disabled. Given less room than its title needs, the title is cut short on
// one line.
PremiumButtonStyle {
    id: button

    property color tint: Theme.textSecondary
    property bool prominent: false

    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.45
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Rectangle {
        implicitWidth: label.implicitWidth + 18
        implicitHeight: label.implicitHeight + 10
        radius: 5
        color: Theme.withOpacity(button.tint, button.prominent ? 0.16 : 0.06)
        border.width: button.visualFocus ? 2 : 1
        border.color: Theme.withOpacity(button.tint, button.visualFocus ? 0.8 : 0.35)
        Text {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, Math.max(0, parent.width - 18))
            text: button.text
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Theme.font(12, Font.DemiBold)
            color: button.prominent ? Theme.accentHover : Theme.textPrimary
        }
    }
}
