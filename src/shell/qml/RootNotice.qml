import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Pellora

// A notice over the whole window, read and put away by the user: a title, a plain-text
// message and one button. Its dialog is made the first time the notice is pending (rarely),
// and kept. However it is dismissed (the button, Escape) it counts as read.
Loader {
    id: notice

    // Whether the notice waits to be read; its dialog shows while it does.
    property bool pending: false
    property string title
    property string message
    // The dialog's object name, for tests and the accessibility tree.
    property string dialogName
    signal read()

    property bool wanted: false
    active: wanted
    onPendingChanged: if (pending) wanted = true
    Component.onCompleted: if (pending) wanted = true

    sourceComponent: Component {
        Dialog {
            id: dialog
            PopupFocusReturn { popup: dialog }
            objectName: notice.dialogName
            parent: T.Overlay.overlay
            anchors.centerIn: parent
            width: Math.min(440, parent ? parent.width - 48 : 440)
            modal: true
            focus: true
            title: notice.title
            visible: notice.pending
            closePolicy: Popup.CloseOnEscape
            onClosed: notice.read()

            background: Rectangle {
                radius: 12
                color: Theme.bgElevated
                border.width: 1
                border.color: Theme.borderDefault
            }
            header: Text {
                text: dialog.title
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                padding: 20
                bottomPadding: 0
                font: Theme.titleFont
                color: Theme.textPrimary
            }
            contentItem: Text {
                objectName: "message"
                text: notice.message
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Theme.bodyFont
                color: Theme.textSecondary
            }
            footer: Item {
                implicitHeight: understand.implicitHeight + 40
                Button {
                    id: understand
                    objectName: "understandButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("I Understand")
                    onClicked: dialog.close()
                    background: Rectangle { radius: 8; color: Theme.accent }
                    contentItem: Text {
                        text: understand.text
                        textFormat: Text.PlainText
                        font: Theme.headlineFont
                        color: "white"
                        horizontalAlignment: Text.AlignHCenter
                    }
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 8
                    bottomPadding: 8
                }
            }
        }
    }
}
