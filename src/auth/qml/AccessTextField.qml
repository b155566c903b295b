import QtQuick
import QtQuick.Controls.Basic
import Pellora

// A rounded-border text field on the dark sheets.
TextField {
    id: field

    implicitHeight: 32
    leftPadding: 10
    rightPadding: 10
    font: Theme.bodyFont
    color: Theme.textPrimary
    placeholderTextColor: Theme.textMuted
    selectionColor: Theme.accent
    selectedTextColor: "white"
    selectByMouse: true
    Accessible.name: placeholderText

    background: Rectangle {
        radius: 6
        color: Theme.bgElevated
        border.width: 1
        border.color: field.activeFocus ? Theme.accentHover : Theme.borderFocus
    }
}
