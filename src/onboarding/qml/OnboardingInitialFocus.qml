import QtQuick

// Moves the keyboard focus to `target` once the step is laid out, so keyboard users start
// on the step's first control; goes away with its step.
Timer {
    property Item target: null
    interval: 0
    running: true
    onTriggered: if (target) target.forceActiveFocus()
}
