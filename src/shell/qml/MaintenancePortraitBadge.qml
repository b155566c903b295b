import QtQuick
import QtQuick.Shapes

// The round portrait at the top of the maintenance screen: a head-and-shoulders figure on a
// white disc, a thin light ring, and a soft glow below. Decoration only.
Item {
    id: badge

    readonly property real diameter: 148
    readonly property real r: diameter / 2

    implicitWidth: diameter
    implicitHeight: diameter
    Accessible.ignored: true

    // The two shadows, 20 below the disc: a wide faint light and a tighter dark one.
    Shape {
        x: -60
        y: -60 + 20
        width: badge.diameter + 120
        height: badge.diameter + 120
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: 134; centerY: 134; centerRadius: 134
                focalX: 134; focalY: 134
                GradientStop { position: 0.45; color: Qt.rgba(1, 1, 1, 0.12) }
                GradientStop { position: 1.0; color: Qt.rgba(1, 1, 1, 0) }
            }
            startX: 0; startY: 134
            PathArc { x: 268; y: 134; radiusX: 134; radiusY: 134 }
            PathArc { x: 0; y: 134; radiusX: 134; radiusY: 134 }
        }
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: 134; centerY: 134; centerRadius: 108
                focalX: 134; focalY: 134
                GradientStop { position: 0.55; color: Qt.rgba(0, 0, 0, 0.55) }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0) }
            }
            startX: 26; startY: 134
            PathArc { x: 242; y: 134; radiusX: 108; radiusY: 108 }
            PathArc { x: 26; y: 134; radiusX: 108; radiusY: 108 }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: badge.r
        color: "white"
    }

    // The figure stays inside the disc: the shoulders end on the disc's own edge.
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 40; x2: 0; y2: 148
                GradientStop { position: 0; color: "#4A4D55" }
                GradientStop { position: 1; color: "#26282D" }
            }
            // Head
            startX: 74 - 25; startY: 58
            PathArc { x: 74 + 25; y: 58; radiusX: 25; radiusY: 27 }
            PathArc { x: 74 - 25; y: 58; radiusX: 25; radiusY: 27 }
        }
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 90; x2: 0; y2: 148
                GradientStop { position: 0; color: "#4A4D55" }
                GradientStop { position: 1; color: "#1F2024" }
            }
            // Shoulders: up from the disc's left edge, over the collar, down to its right
            // edge, then back along the bottom of the disc.
            startX: 74 - Math.sqrt(74 * 74 - 46 * 46); startY: 74 + 46
            PathCubic { x: 74; y: 93; control1X: 28; control1Y: 98; control2X: 46; control2Y: 93 }
            PathCubic { x: 74 + Math.sqrt(74 * 74 - 46 * 46); y: 74 + 46; control1X: 102; control1Y: 93; control2X: 120; control2Y: 98 }
            PathArc { x: 74 - Math.sqrt(74 * 74 - 46 * 46); y: 74 + 46; radiusX: 74; radiusY: 74 }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: badge.r
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.32)
    }
}
