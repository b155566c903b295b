import QtQuick
import Pellora.Core

// One section's entrance in the detail pane: while `appeared` is false the section is
// hidden 8 points below its place; when it turns true the section rises and fades in after
// its `delay`. Jumps when the desktop asks for reduced motion. Sits outside the layout.
Item {
    id: entrance

    required property Item target
    property int delay: 0
    property bool appeared: false
    property real progress: appeared ? 1 : 0

    visible: false
    width: 0
    height: 0

    Behavior on progress {
        enabled: entrance.appeared && !MotionPreferences.prefersReducedMotion
        SequentialAnimation {
            PauseAnimation { duration: entrance.delay }
            NumberAnimation { duration: 350; easing.type: Easing.OutBack; easing.overshoot: 0.6 }
        }
    }

    Translate { id: offset; y: 8 * (1 - entrance.progress) }
    Binding { target: entrance.target; property: "opacity"; value: Math.min(1, entrance.progress) }
    Binding { target: entrance.target; property: "transform"; value: offset }
}
