import QtQuick
import QtQuick.Controls.Basic
import Pellora

// A text field of the synced profile form. Its hint may be the server's label, so it is
// drawn as plain text. The field shows `storedText`, except while the user types in it:
// what is typed stays as typed, and the stored form ("12." reads back as 12) shows once
// the field loses the focus.
TextField {
    id: field

    property string storedText
    property string hint

    Accessible.name: hint

    Binding on text {
        when: !field.activeFocus
        value: field.storedText
        restoreMode: Binding.RestoreNone
    }

    Text {
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        visible: field.length === 0 && field.preeditText.length === 0
        text: field.hint
        textFormat: Text.PlainText
        font: field.font
        color: Theme.textMuted
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
