import QtQuick
import Pellora

// A button whose label (contentItem) already carries its own look: a card, a large call to
// action, an icon. At rest the label is untouched; while the mouse button is held it
// shrinks to 0.96 and dims to 0.85, on a 0.12 s ease-out. No hover or disabled look. A card
// that stands for a choice says so through `choice` and `chosen` (ChoiceButton).
ChoiceButton {
    id: control

    padding: 0
    background: null
    hoverEnabled: true
    implicitWidth: contentItem ? contentItem.implicitWidth + leftPadding + rightPadding : 0
    implicitHeight: contentItem ? contentItem.implicitHeight + topPadding + bottomPadding : 0

    scale: pressed ? 0.96 : 1
    opacity: pressed ? 0.85 : 1

    Behavior on scale {
        NumberAnimation {
            duration: Theme.microAnimation.duration
            easing.type: Theme.microAnimation.easingType
            easing.bezierCurve: Theme.microAnimation.bezierCurve
        }
    }
    Behavior on opacity {
        NumberAnimation {
            duration: Theme.microAnimation.duration
            easing.type: Theme.microAnimation.easingType
            easing.bezierCurve: Theme.microAnimation.bezierCurve
        }
    }
}
