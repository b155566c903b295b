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
    // The control's own measure of its content item, which follows a content item that a
    // user of the button puts in place of the text (a binding on contentItem does not).
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: enabled ? (pressed ? 0.7 : 1) : 0.5
    Accessible.name: text

    contentItem: Text {
        id: label
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.color
        FocusRing { shown: control.visualFocus; radius: 4 }
    }
}
