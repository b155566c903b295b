import QtQuick
import Pellora.Core

// Moves the keyboard focus to `target` once the step is laid out, so keyboard users start
// on the step's first control, showing its ring when the keys brought them to the step;
// goes away with its step.
Timer {
    property Item target: null
    interval: 0
    running: true
    onTriggered: InputModality.giveKeys(target)
}
