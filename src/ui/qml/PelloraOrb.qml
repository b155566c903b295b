import QtQuick
import QtQuick.Shapes
import Pellora
import Pellora.Core

// The assistant's brand mark: a violet sphere lit from the top leading side, with a soft
// highlight and a glow, at any size. With `pulses`, the first such orb shown in the process
// breathes once on arrival (out to 106% and back over 2.6 s, its drawing cached in a layer
// so only the scale animates); every other orb, and any under reduced motion, is still.
// It takes no clicks and is hidden from assistive technology.
Item {
    id: orb

    property real size: 18
    property bool pulses: false
    // True during the arrival window (3 s from the start of the breath).
    readonly property bool showingPulse: arrivalWindow.running

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    function startPulseIfNeeded() {
        if (!pulses || Theme.prefersReducedMotion || !visible || !Window.window || arrivalWindow.running)
            return
        if (!PelloraOrbPulseSession.claimArrivalPulse())
            return
        arrivalWindow.start()
        breath.start()
    }
    Component.onCompleted: startPulseIfNeeded()
    onVisibleChanged: startPulseIfNeeded()
    Window.onWindowChanged: startPulseIfNeeded()

    Timer {
        id: arrivalWindow
        interval: 3000
    }

    Item {
        id: artwork
        anchors.fill: parent
        // Drawn once into a layer while it breathes; the animators scale that layer.
        layer.enabled: breath.running
        layer.smooth: true

        // The glow around the sphere.
        Shape {
            readonly property real reach: orb.size * 0.84
            x: orb.size / 2 - reach
            y: orb.size / 2 - reach
            width: reach * 2
            height: reach * 2
            antialiasing: true
            ShapePath {
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: orb.size * 0.84; centerY: orb.size * 0.84; centerRadius: orb.size * 0.84
                    focalX: centerX; focalY: centerY; focalRadius: 0
                    GradientStop { position: 0.55; color: Theme.agentAccentGlow }
                    GradientStop { position: 1.0; color: "transparent" }
                }
                PathAngleArc {
                    centerX: orb.size * 0.84; centerY: orb.size * 0.84
                    radiusX: orb.size * 0.84; radiusY: orb.size * 0.84
                    startAngle: 0; sweepAngle: 360
                }
            }
        }
        // The sphere, and within it the highlight (a soft white spot, up and towards the
        // leading edge).
        Shape {
            anchors.fill: parent
            antialiasing: true
            ShapePath {
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: orb.size * 0.32; centerY: orb.size * 0.30; centerRadius: orb.size * 0.72
                    focalX: centerX; focalY: centerY; focalRadius: 0
                    GradientStop { position: 0.0; color: Theme.agentAccentBright }
                    GradientStop { position: 0.46; color: Theme.agentAccent }
                    GradientStop { position: 1.0; color: Theme.agentAccentStrong }
                }
                PathAngleArc {
                    centerX: orb.size / 2; centerY: orb.size / 2
                    radiusX: orb.size / 2; radiusY: orb.size / 2
                    startAngle: 0; sweepAngle: 360
                }
            }
            ShapePath {
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: orb.size * 0.35; centerY: orb.size * 0.33; centerRadius: orb.size * 0.26
                    focalX: centerX; focalY: centerY; focalRadius: 0
                    GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0.4) }
                    GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.4) }
                    GradientStop { position: 1.0; color: "transparent" }
                }
                PathAngleArc {
                    centerX: orb.size * 0.35; centerY: orb.size * 0.33
                    radiusX: orb.size * 0.26; radiusY: orb.size * 0.26
                    startAngle: 0; sweepAngle: 360
                }
            }
        }
    }

    SequentialAnimation {
        id: breath
        ScaleAnimator { target: artwork; from: 1.0; to: 1.06; duration: 1300; easing.type: Easing.InOutQuad }
        ScaleAnimator { target: artwork; from: 1.06; to: 1.0; duration: 1300; easing.type: Easing.InOutQuad }
    }
}
