import QtQuick
import QtQuick.Controls.Basic
import Pellora

// The primary button of the access sheet: prominent, large, spanning the sheet's width.
Button {
    id: control

    implicitHeight: 36
    leftPadding: 14
    rightPadding: 14
    Accessible.name: text

    background: Rectangle {
        radius: 8
        color: !control.enabled ? Theme.withOpacity(Theme.accent, 0.35)
             : control.down ? Qt.darker(Theme.accent, 1.15)
             : control.hovered ? Qt.lighter(Theme.accent, 1.1) : Theme.accent
        FocusRing { shown: control.visualFocus }
    }
    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: Theme.headlineFont
        color: control.enabled ? "white" : Theme.textMuted
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
