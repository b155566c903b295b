import QtQuick
import QtQuick.Controls.Basic
import Pellora

// The filter panel's "Apply" switch at the small size: a pill filled with the accent colour
// while on, its knob at the trailing end. The style's own switch draws both states in greys
// that the dark panel barely tells apart.
Switch {
    id: control

    font: Theme.font(12, Font.Medium)
    spacing: 8
    padding: 2

    indicator: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 30
        implicitHeight: 18
        radius: height / 2
        color: control.checked ? Theme.accent : Theme.withOpacity(Theme.textMuted, 0.35)
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.textPrimary
        opacity: control.enabled ? 1 : 0.5
        Behavior on color {
            enabled: !Theme.prefersReducedMotion
            ColorAnimation { duration: 150 }
        }
        Rectangle {
            width: 14
            height: 14
            radius: 7
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            color: "white"
            Behavior on x {
                enabled: !Theme.prefersReducedMotion
                NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
            }
        }
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.enabled ? Theme.textPrimary : Theme.textMuted
        verticalAlignment: Text.AlignVCenter
    }
}
