import QtQuick
import Pellora

// A shadow or glow around a rounded shape, drawn as a few widening translucent rings rather
// than a blur shader: cheap enough for every row of a long list, and it renders with any
// scene graph backend. Put it behind the shape and fill it to the shape's bounds.
Item {
    id: shadow

    property color color: Qt.rgba(0, 0, 0, 0.3)
    // Blur radius: how far the shadow reaches beyond the shape.
    property real blur: 4
    property real offsetX: 0
    property real offsetY: 0
    // Corner radius of the shape the shadow belongs to.
    property real cornerRadius: 0
    readonly property int rings: 4

    visible: blur > 0 && color.a > 0
    transform: Translate { x: shadow.offsetX; y: shadow.offsetY }

    Repeater {
        model: shadow.visible ? shadow.rings : 0
        Rectangle {
            readonly property real step: shadow.blur / shadow.rings
            anchors.fill: parent
            anchors.margins: -step * (index + 1)
            radius: shadow.cornerRadius + step * (index + 1)
            color: "transparent"
            border.width: step
            // Strongest next to the shape, fading outwards.
            border.color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b,
                                  shadow.color.a * (shadow.rings - index) / shadow.rings)
        }
    }
}
