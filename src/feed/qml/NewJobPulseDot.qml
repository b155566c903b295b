import QtQuick
import Pellora
import Pellora.Core

// The red dot beside a job posted within the hour. Its ring grows and fades every 1.5 s
// only while the application is active, the window shows, and motion is not reduced;
// otherwise it rests on the dot's edge. It pulses `pulseCycles` times each time it may
// start (the row appears, the window comes forward), then rests: a ring that pulsed for
// as long as a new job stayed on screen would keep the window drawing every frame.
Item {
    id: dot

    property int pulseCycles: 3

    readonly property bool shouldPulse: visible && !Theme.prefersReducedMotion
                                        && ApplicationActivity.isActive
                                        && Window.window !== null && Window.window.active

    width: 6
    height: 6

    Rectangle { anchors.fill: parent; radius: 3; color: Theme.danger }
    Rectangle {
        id: ring
        anchors.fill: parent
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: Theme.danger
        opacity: 0.6
    }

    ParallelAnimation {
        objectName: "pulse"
        running: dot.shouldPulse
        loops: dot.pulseCycles
        onRunningChanged: if (!running) { ring.scale = 1; ring.opacity = 0.6 }
        NumberAnimation { target: ring; property: "scale"; from: 1; to: 2.5; duration: 1500; easing.type: Easing.OutCubic }
        NumberAnimation { target: ring; property: "opacity"; from: 0.6; to: 0; duration: 1500; easing.type: Easing.OutCubic }
    }
}
