import QtQuick
import Pellora

// Three dots lit one after the other, every 0.28 s, while shown in a visible window; with
// reduced motion the first stays lit.
Row {
    id: dots

    property int phase: 0
    readonly property bool animates: visible && !Theme.prefersReducedMotion
                                     && Window.window !== null && Window.window.visibility !== Window.Minimized
                                     && Window.window.visible

    spacing: 4
    height: 16
    Accessible.name: qsTr("Pellora is typing")

    Repeater {
        model: 3
        Rectangle {
            required property int index
            anchors.verticalCenter: parent.verticalCenter
            width: 5
            height: 5
            radius: 2.5
            color: Theme.textSecondary
            opacity: index === dots.phase ? 1.0 : 0.3
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        }
    }
    // A step of the lit dot, not a timer of our own logic: it only draws.
    SequentialAnimation {
        running: dots.animates
        loops: Animation.Infinite
        PauseAnimation { duration: 280 }
        ScriptAction { script: dots.phase = (dots.phase + 1) % 3 }
    }
}
