import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Pellora

// The left side of the sign-in window: a dark diagonal gradient with a soft accent glow,
// the animated globe, a fade towards the bottom, and the brand text. Only the text takes
// part in the window's reveal (it fades in and rises 10 into place).
//
// The globe and the brand text are made once `furnished` turns true, which the view sets
// when the window's first frame is out: that frame shows the backdrop, glow and fade alone.
// The text is hidden in it anyway (the reveal starts from there), and the globe, drawn
// from scratch, arrives a frame later, as a page that is still loading would.
Item {
    id: panel

    property bool contentVisible: false
    property bool shouldAnimateGlobe: false
    // Length of the reveal in ms; 0 changes at once.
    property int revealDuration: 0
    property bool furnished: false

    clip: true
    Accessible.role: Accessible.Grouping

    // The backdrop and glow never change: drawn once into a layer, so that the globe's
    // redraws composite one image instead of filling two gradients again. Without a GPU that
    // layer is filled pixel by pixel, so for the window's first frame it is drawn at an
    // eighth of the panel's size and scaled up with smoothing (both are smooth gradients, so
    // it looks the same); from the next frame on it is drawn at full size, so that the
    // globe's redraws composite an image that needs no scaling.
    Item {
        id: backdrop
        objectName: "backdrop"
        // Whether the layer is drawn at the panel's size: from the window's second frame on.
        property bool drawnFull: false
        property int framesBegun: 0
        anchors.fill: parent
        layer.enabled: true
        layer.smooth: !drawnFull
        layer.textureSize: drawnFull ? Qt.size(0, 0)
                                     : Qt.size(Math.max(1, Math.ceil(width / 8)), Math.max(1, Math.ceil(height / 8)))

        // Counted as each frame begins, on this thread (a swapped frame may be reported from
        // a render thread, where no handler may run).
        Connections {
            target: backdrop.Window.window
            enabled: !backdrop.drawnFull
            function onAfterAnimating() {
                backdrop.framesBegun += 1
                if (backdrop.framesBegun > 1)
                    backdrop.drawnFull = true
            }
        }

        // Backdrop: bgBase at the top-leading corner to bgSidebar at the bottom-trailing one.
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: panel.width; y2: panel.height
                    GradientStop { position: 0; color: Theme.bgBase }
                    GradientStop { position: 1; color: Theme.bgSidebar }
                }
                startX: 0; startY: 0
                PathLine { x: panel.width; y: 0 }
                PathLine { x: panel.width; y: panel.height }
                PathLine { x: 0; y: panel.height }
                PathLine { x: 0; y: 0 }
            }
        }

        // Glow: a 460 disc of the accent at 0.2, blurred by 120, left of and above the centre.
        Shape {
            id: glow
            readonly property real reach: 230 + 120
            width: 2 * reach
            height: 2 * reach
            x: panel.width / 2 - 170 - reach
            y: panel.height / 2 - 220 - reach
            ShapePath {
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: glow.reach; centerY: glow.reach; centerRadius: glow.reach
                    focalX: glow.reach; focalY: glow.reach
                    GradientStop { position: 0.0; color: Theme.withOpacity(Theme.accent, 0.2) }
                    GradientStop { position: 0.3; color: Theme.withOpacity(Theme.accent, 0.18) }
                    GradientStop { position: 0.66; color: Theme.withOpacity(Theme.accent, 0.1) }
                    GradientStop { position: 1.0; color: Theme.withOpacity(Theme.accent, 0) }
                }
                startX: 0; startY: glow.reach
                PathArc { x: 2 * glow.reach; y: glow.reach; radiusX: glow.reach; radiusY: glow.reach }
                PathArc { x: 0; y: glow.reach; radiusX: glow.reach; radiusY: glow.reach }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: panel.furnished
        sourceComponent: SignInGlobe {
            objectName: "globe"
            isAnimating: panel.shouldAnimateGlobe
        }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Theme.withOpacity(Theme.bgBase, 0.72) }
        }
    }

    // Positioned by its own x and y: the loader takes the column's size.
    Loader {
        active: panel.furnished
        sourceComponent: ColumnLayout {
            id: brandText
            objectName: "brandText"
            width: Math.min(440, panel.width - 96)
            height: panel.height - 96
            x: (panel.width - width) / 2
            y: 48 + (panel.contentVisible ? 0 : 10)
            opacity: panel.contentVisible ? 1 : 0
            spacing: 0

            Behavior on y {
                enabled: panel.revealDuration > 0
                NumberAnimation { duration: panel.revealDuration; easing.type: Easing.Bezier; easing.bezierCurve: Theme.easeOutCurve }
            }
            Behavior on opacity {
                enabled: panel.revealDuration > 0
                NumberAnimation { duration: panel.revealDuration; easing.type: Easing.Bezier; easing.bezierCurve: Theme.easeOutCurve }
            }

            RowLayout {
                spacing: 10
                Rectangle {
                    implicitWidth: 9
                    implicitHeight: 9
                    radius: 4.5
                    color: Theme.signInGlobeAccent
                    Layout.alignment: Qt.AlignVCenter
                }
                ReadableText {
                    text: "PELLORA"
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    font.letterSpacing: 1.2
                    color: Theme.textPrimary
                    Layout.alignment: Qt.AlignVCenter
                }
            }

            Item { Layout.fillHeight: true }

            ReadableText {
                objectName: "auth.brand-title"
                Layout.fillWidth: true
                text: qsTr("Find Your\nNext Role")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 56
                font.weight: Font.Light
                font.letterSpacing: -1.1
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(56 * 1.21) - 2
                color: Theme.textPrimary
            }

            ReadableText {
                objectName: "tagline"
                Layout.fillWidth: true
                Layout.topMargin: 18
                text: qsTr("A faster way to find the right role and keep every application moving.")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.family: Theme.fontFamily
                font.pixelSize: 16
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(16 * 1.21) + 5
                color: Theme.textSecondary
            }
        }
    }
}
