import QtQuick
import Pellora
import QtQuick.Templates as T

// A capsule button of the empty state: accent and semibold for the primary action, grey
// for the secondary one. `icon.name` is a symbol name.
T.AbstractButton {
    id: button

    property bool primary: true

    leftPadding: 12
    rightPadding: 12
    topPadding: 7
    bottomPadding: 7
    // The whole caption's width; given less, the caption is cut short (it may be a name).
    implicitWidth: 12 + label.spacing + Math.ceil(caption.implicitWidth) + leftPadding + rightPadding
    implicitHeight: label.implicitHeight + topPadding + bottomPadding
    Accessible.name: text

    // The ring shows where Tab has reached; a click leaves the capsule as it was.
    background: Rectangle {
        radius: height / 2
        color: button.primary ? Theme.accent : Theme.bgElevated
        border.color: Theme.keyboardFocus
        border.width: button.visualFocus ? 2 : 0
    }
    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 4
            SymbolImage {
                name: button.icon.name
                size: 12
                color: caption.color
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: caption
                width: Math.max(0, Math.min(Math.ceil(implicitWidth), button.availableWidth - 12 - label.spacing))
                elide: Text.ElideRight
                maximumLineCount: 1
                text: button.text
                textFormat: Text.PlainText
                font: Theme.font(12, button.primary ? Font.DemiBold : Font.Normal)
                color: button.primary ? "white" : Theme.textSecondary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
