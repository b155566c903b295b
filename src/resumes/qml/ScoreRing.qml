import QtQuick
import QtQuick.Shapes
import Pellora

// A ring for a score: a full track and, over it, an arc from the top clockwise for
// `fraction` (0 to 1), with the number in the middle.
Item {
    id: ring

    property real fraction: 0
    property color color: Theme.accent
    property color trackColor: Theme.bgSurface
    property real lineWidth: 10
    property string centerText
    property real fontSize: 26
    property string caption

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: ring.trackColor
            strokeWidth: ring.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.lineWidth) / 2
                radiusY: (ring.height - ring.lineWidth) / 2
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: ring.fraction > 0 ? ring.color : "transparent"
            strokeWidth: ring.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.lineWidth) / 2
                radiusY: (ring.height - ring.lineWidth) / 2
                startAngle: -90
                sweepAngle: 360 * Math.max(0, Math.min(1, ring.fraction))
            }
        }
    }
    Column {
        anchors.centerIn: parent
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: ring.centerText
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: ring.fontSize
            font.bold: true
            color: ring.caption.length > 0 ? Theme.textPrimary : ring.color
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: ring.caption.length > 0
            text: ring.caption
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: Theme.textSecondary
        }
    }
}
