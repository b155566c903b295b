import QtQuick
import Pellora
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects

// A button whose label carries its own look; while held it shrinks to 0.92 and brightens by
// 0.08, on a spring (response 0.2 s, damping 0.6). At rest the label is untouched.
T.AbstractButton {
    id: control

    readonly property var spring: Theme.spring(0.2, 0.6)
    property real brightness: pressed ? 0.08 : 0

    padding: 0
    background: null
    hoverEnabled: true
    implicitWidth: contentItem ? contentItem.implicitWidth + leftPadding + rightPadding : 0
    implicitHeight: contentItem ? contentItem.implicitHeight + topPadding + bottomPadding : 0

    scale: pressed ? 0.92 : 1

    Behavior on scale {
        NumberAnimation {
            duration: control.spring.duration
            easing.type: control.spring.easingType
            easing.overshoot: control.spring.overshoot
        }
    }
    Behavior on brightness {
        NumberAnimation {
            duration: control.spring.duration
            easing.type: control.spring.easingType
            easing.overshoot: control.spring.overshoot
        }
    }

    // The brightening needs a shader, so it runs only while it shows (never at rest) and
    // only where shaders exist (not on the software scene graph).
    layer.enabled: brightness > 0.001 && GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: BrightnessContrast { brightness: control.brightness }
}
