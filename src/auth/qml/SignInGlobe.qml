import QtQuick
import Pellora
import Pellora.Core

// The brand panel's slowly turning wire-frame globe with pulsing markers: dashed latitude
// and longitude rings and forty accent markers on a sphere, seen through a perspective
// camera and darkened with distance by a fog. The background stays transparent so the
// panel shows through. `isAnimating` switches the motion on and off; when off, the globe
// keeps its current pose. Decoration only: no input, no accessibility.
//
// Without a GPU every frame over the panel is painted by the CPU, so the globe is redrawn
// `framesPerSecond` times a second (not on every display frame), natively, and each redraw
// advances the scene by as many 60 Hz steps as passed: the same motion at a lower rate,
// which the slow turn hides.
Item {
    id: globe

    // The animation the panel asks for.
    property bool isAnimating: false
    property color accentColor: Theme.colorFromHex(Theme.signInGlobeAccentHex)

    property bool animationEnabled: false
    readonly property real time: surface.time
    readonly property real rotationX: surface.rotationX
    readonly property real rotationY: surface.rotationY

    // Redraws a second while animating, and the 60 Hz steps each one advances.
    readonly property int framesPerSecond: 12
    readonly property int stepsPerFrame: Math.round(60 / framesPerSecond)

    enabled: false
    Accessible.ignored: true

    // One 60 Hz step of motion; `steps` of them at once for a redraw at a lower rate.
    function advance(steps) { surface.advance(steps === undefined ? 1 : steps) }

    onIsAnimatingChanged: animationEnabled = isAnimating
    Component.onCompleted: animationEnabled = isAnimating

    SignInGlobeItem {
        id: surface
        objectName: "globeSurface"
        sceneSize: Qt.size(globe.width, globe.height)
        accentColor: globe.accentColor
    }

    Timer {
        objectName: "globeTicker"
        interval: Math.round(1000 / globe.framesPerSecond)
        repeat: true
        running: globe.animationEnabled && globe.visible
        onTriggered: globe.advance(globe.stepsPerFrame)
    }
}
