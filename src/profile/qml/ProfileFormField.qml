import QtQuick
import QtQuick.Layouts
import Pellora

// A labelled text field of the profile form. It shows `storedText` and reports each edit
// through `edited`; the view model stores an emptied field as absent.
ColumnLayout {
    id: formField

    property string label
    property string storedText
    readonly property alias field: input

    signal edited(string text)

    spacing: 4
    Layout.fillWidth: true

    Text {
        text: formField.label
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textSecondary
    }
    ApplicationProfileTextField {
        id: input
        objectName: formField.objectName.length > 0 ? formField.objectName + ".input" : ""
        Layout.fillWidth: true
        hint: formField.label
        storedText: formField.storedText
        font: Theme.bodyFont
        color: Theme.textPrimary
        padding: 8
        background: Rectangle {
            radius: 4
            color: Theme.bgBase
            border.width: input.activeFocus ? 2 : 1
            border.color: input.activeFocus ? Theme.accent : Theme.borderDefault
        }
        onTextEdited: formField.edited(text)
    }
}
