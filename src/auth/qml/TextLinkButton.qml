import QtQuick
import QtQuick.Templates as T
import Pellora

// A plain text button: its text is the whole control (accent, 12 medium by default).
T.AbstractButton {
    id: control

    property color color: Theme.accent

    font: Theme.font(12, Font.Medium)
    hoverEnabled: true
    padding: 0
    implicitWidth: contentItem ? contentItem.implicitWidth : 0
    implicitHeight: contentItem ? contentItem.implicitHeight : 0
    opacity: enabled ? (pressed ? 0.7 : 1) : 0.5
    Accessible.name: text

    contentItem: Text {
        id: label
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.color
    }
}
