import QtQuick
import Pellora

// The settings screen's entry effect for one block: from `restingOpacity` and 8 pt lower to
// its place, eased out over `duration` ms after `delay` ms, each time `revealed` turns
// true. Under reduced motion, or when already revealed as it is made, it simply shows.
Item {
    id: reveal

    property bool revealed: false
    property int delay: 0
    property int duration: 350
    property real restingOpacity: 0
    default property alias content: holder.data
    readonly property bool reducedMotion: MotionPreferences.prefersReducedMotion
    property real offset: revealed || reducedMotion ? 0 : 8

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    opacity: revealed || reducedMotion ? 1 : restingOpacity

    onRevealedChanged: {
        entrance.stop()
        if (revealed && !reducedMotion) {
            opacity = restingOpacity
            offset = 8
            entrance.start()
        } else {
            opacity = revealed || reducedMotion ? 1 : restingOpacity
            offset = revealed || reducedMotion ? 0 : 8
        }
    }

    SequentialAnimation {
        id: entrance
        PauseAnimation { duration: reveal.delay }
        ParallelAnimation {
            NumberAnimation { target: reveal; property: "opacity"; to: 1; duration: reveal.duration; easing.type: Easing.OutCubic }
            NumberAnimation { target: reveal; property: "offset"; to: 0; duration: reveal.duration; easing.type: Easing.OutCubic }
        }
    }

    Item {
        id: holder
        width: reveal.width
        y: reveal.offset
    }
}
