import QtQuick
import QtQuick.Controls.Basic
import Pellora

// A picker of the synced profile form over a list of {value, label} choices. Labels may be
// the server's texts: the button and every entry of its list draw them as plain text.
ComboBox {
    id: picker

    textRole: "label"
    valueRole: "value"
    implicitHeight: 30
    font: Theme.bodyFont
    Accessible.name: displayText

    // The control's own right padding already leaves room for the indicator.
    contentItem: Text {
        leftPadding: 10
        rightPadding: 4
        text: picker.displayText
        textFormat: Text.PlainText
        font: picker.font
        color: Theme.textPrimary
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 6
        color: picker.down ? Theme.bgSurface : Theme.bgElevated
        border.width: picker.visualFocus ? 2 : 1
        border.color: picker.visualFocus ? Theme.accent : Theme.borderDefault
    }
    delegate: ItemDelegate {
        required property var modelData
        required property int index
        width: ListView.view ? ListView.view.width : picker.width
        highlighted: picker.highlightedIndex === index
        contentItem: Text {
            text: modelData[picker.textRole]
            textFormat: Text.PlainText
            font: picker.font
            color: Theme.textPrimary
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: highlighted ? Theme.withOpacity(Theme.accent, 0.35) : Theme.bgElevated
        }
    }
}
