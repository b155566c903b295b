import QtQuick
import Pellora

// The thin bar that blinks after a reply while it streams in. It moves only while shown in
// a visible window, and stands still when motion is reduced.
Rectangle {
    id: caret

    readonly property bool animates: visible && !Theme.prefersReducedMotion
                                     && Window.window !== null && Window.window.visibility !== Window.Minimized
                                     && Window.window.visible

    width: 2
    height: 14
    radius: 1
    color: Theme.textSecondary
    Accessible.ignored: true

    SequentialAnimation on opacity {
        running: caret.animates
        loops: Animation.Infinite
        NumberAnimation { to: 0.15; duration: 500; easing.type: Easing.InOutQuad }
        NumberAnimation { to: 1.0; duration: 500; easing.type: Easing.InOutQuad }
        onRunningChanged: if (!running) caret.opacity = 1
    }
}
