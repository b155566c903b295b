import QtQuick
import QtQuick.Controls.Basic
import Pellora

// The years-of-professional-experience menu: 0 to 20 years, then "Prefer not to say". The
// owner gives the texts (the button's reading and the year choices, from its model) and
// hears the choice: a number of years, or undefined for "Prefer not to say". Return opens
// the menu from the keyboard. Identifiers follow `identifier`: ".picker", ".menu",
// ".years.<n>" and ".preferNot".
PremiumButtonStyle {
    id: picker

    property string identifier
    property string selectionText
    property var choiceTexts: []
    // An answer has been confirmed: the button is outlined in the accent colour.
    property bool confirmed: false

    signal chosen(var years)

    objectName: identifier + ".picker"
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.ComboBox
    Accessible.name: qsTr("Professional experience")
    Accessible.description: selectionText
    onClicked: menu.open()

    contentItem: Rectangle {
        implicitWidth: Math.max(200, selection.implicitWidth + 56)
        implicitHeight: 44
        radius: 8
        color: Theme.withOpacity(Theme.bgElevated, 0.5)
        border.width: picker.visualFocus ? 2 : 1
        border.color: picker.visualFocus ? Theme.borderFocus : picker.confirmed ? Theme.accent : Theme.borderSubtle
        Text {
            id: selection
            objectName: "selectionText"
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            width: parent.width - 56
            elide: Text.ElideRight
            text: picker.selectionText
            textFormat: Text.PlainText
            font: Theme.font(14, Font.Medium)
            color: Theme.textPrimary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 16
            text: "⇅"
            textFormat: Text.PlainText
            font: Theme.font(12, Font.DemiBold)
            color: Theme.textSecondary
            Accessible.ignored: true
        }
    }
    Menu {
        id: menu
        PopupFocusReturn { popup: menu }
        objectName: picker.identifier + ".menu"
        y: picker.height
        width: picker.width
        Repeater {
            model: picker.choiceTexts
            delegate: MenuItem {
                id: yearItem
                required property string modelData
                required property int index
                objectName: picker.identifier + ".years." + index
                text: modelData
                contentItem: Text {
                    text: yearItem.text
                    textFormat: Text.PlainText
                    font: Theme.bodyFont
                    color: Theme.textPrimary
                }
                onTriggered: picker.chosen(index)
            }
        }
        MenuSeparator {}
        MenuItem {
            id: preferNotItem
            objectName: picker.identifier + ".preferNot"
            text: qsTr("Prefer not to say")
            contentItem: Text {
                text: preferNotItem.text
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.textPrimary
            }
            onTriggered: picker.chosen(undefined)
        }
    }
}
