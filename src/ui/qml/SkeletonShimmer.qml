import QtQuick
import Pellora

// The moving highlight of a loading placeholder, as the gradient of a Rectangle so that it
// shows only inside the shape: a band 0.8 of the width wide, white at 0.2 in its middle,
// sweeping from beyond the left edge to beyond the right every 1.05 s, forever. Each
// shimmer has its own phase, starting from the left when it appears. It runs whatever the
// motion settings, but only while `running`: a gradient cannot tell whether it is shown, so
// its block binds that to its own visibility, and a hidden placeholder keeps no animation
// (a running one would keep the window drawing frames).
Gradient {
    id: shimmer

    property color base: Theme.bgElevated
    // Off until the block that shows it says it is on screen.
    property bool running: false
    property real phase: -1.0

    // The band's leading edge, as a fraction of the width.
    readonly property real bandStart: phase * 1.8
    function clamp01(v) { return Math.max(0, Math.min(1, v)) }
    function colorAt(position) {
        const alpha = 0.2 * Math.max(0, 1 - Math.abs(position - (bandStart + 0.4)) / 0.4)
        return Qt.tint(base, Qt.rgba(1, 1, 1, alpha))
    }

    readonly property NumberAnimation sweep: NumberAnimation {
        target: shimmer
        property: "phase"
        from: -1.0
        to: 1.2
        duration: 1050
        loops: Animation.Infinite
        running: shimmer.running
    }

    orientation: Gradient.Horizontal
    // The colour is linear between these stops, so five of them draw the band exactly.
    GradientStop { position: 0; color: shimmer.colorAt(0) }
    GradientStop { position: shimmer.clamp01(shimmer.bandStart); color: shimmer.colorAt(shimmer.clamp01(shimmer.bandStart)) }
    GradientStop { position: shimmer.clamp01(shimmer.bandStart + 0.4); color: shimmer.colorAt(shimmer.clamp01(shimmer.bandStart + 0.4)) }
    GradientStop { position: shimmer.clamp01(shimmer.bandStart + 0.8); color: shimmer.colorAt(shimmer.clamp01(shimmer.bandStart + 0.8)) }
    GradientStop { position: 1; color: shimmer.colorAt(1) }
}
