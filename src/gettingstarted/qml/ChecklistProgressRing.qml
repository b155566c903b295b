import QtQuick
import QtQuick.Shapes
import Pellora

// The checklist's progress as a ring: a full track, and an arc from the top growing
// clockwise with the share done, in the success colour once the list is complete. A change
// of the share moves the arc over 0.3 s (at once under reduced motion).
Item {
    id: ring

    property real size: 22
    property real lineWidth: 3
    property real progress: 0
    property bool complete: false
    // The arc's sweep as drawn; follows `progress`.
    property real shownProgress: progress

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    Accessible.ignored: true

    Behavior on shownProgress {
        enabled: !Theme.prefersReducedMotion
        NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            fillColor: "transparent"
            strokeColor: Theme.bgElevated
            strokeWidth: ring.lineWidth
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: ring.size / 2; centerY: ring.size / 2
                radiusX: (ring.size - ring.lineWidth) / 2; radiusY: radiusX
                startAngle: 0; sweepAngle: 360
            }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: ring.shownProgress > 0 ? (ring.complete ? Theme.success : Theme.accent) : "transparent"
            strokeWidth: ring.lineWidth
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.size / 2; centerY: ring.size / 2
                radiusX: (ring.size - ring.lineWidth) / 2; radiusY: radiusX
                startAngle: -90; sweepAngle: 360 * Math.max(0, Math.min(1, ring.shownProgress))
            }
        }
    }
}
