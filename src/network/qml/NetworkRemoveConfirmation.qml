import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Pellora

// Asks before every import is removed from the private vault.
SheetDialog {
    id: dialog

    signal remove()
    // Any choice, or Escape, ends the question.
    signal dismissed()

    title: qsTr("Remove imported connections?")
    width: 400
    padding: 20
    closePolicy: Popup.CloseOnEscape
    onClosed: dismissed()

    background: Rectangle {
        color: Theme.bgElevated
        radius: 10
        border.color: Theme.borderSubtle
    }
    contentItem: ColumnLayout {
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: dialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.titleFont
            color: Theme.textPrimary
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("This deletes your imported LinkedIn connections from Pellora's private vault. You can import a fresh Connections.csv afterward.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodyFont
            color: Theme.textSecondary
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            NetworkButton {
                objectName: "network.remove-cancel"
                text: qsTr("Cancel")
                onClicked: dialog.close()
            }
            NetworkButton {
                objectName: "network.remove-confirm"
                look: "destructive"
                text: qsTr("Remove connections")
                onClicked: {
                    dialog.remove()
                    dialog.close()
                }
            }
        }
    }
}
