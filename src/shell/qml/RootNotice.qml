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
            // Above the screens' own sheets (the tour's invitation, opened as the main shell
            // appears), so that the notice is read first.
            z: 1
            title: notice.title
            visible: notice.pending
            closePolicy: Popup.CloseOnEscape
            onClosed: notice.read()

            // Above every other sheet, it keeps the keys while open: a sheet opened after it
            // (the tour's invitation) would otherwise take them from under it, and Escape or
            // Enter would act on the sheet that cannot be seen.
            function holds(item) {
                const popupItem = dialog.contentItem ? dialog.contentItem.parent : null
                for (let ancestor = item; ancestor && popupItem; ancestor = ancestor.parent) {
                    if (ancestor === popupItem)
                        return true
                }
                return false
            }
            Connections {
                target: dialog.opened ? notice.Window.window : null
                function onActiveFocusItemChanged() {
                    const window = notice.Window.window
                    if (dialog.opened && window && !dialog.holds(window.activeFocusItem))
                        understand.forceActiveFocus(Qt.PopupFocusReason)
                }
            }
            onOpened: understand.forceActiveFocus(Qt.PopupFocusReason)

            background: Rectangle {
                radius: 12
                color: Theme.bgElevated
                border.width: 1
                border.color: Theme.borderDefault
            }
            header: Text {
                text: dialog.title
                Accessible.role: Accessible.Heading
                Accessible.name: text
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
                Accessible.role: Accessible.StaticText
                Accessible.name: text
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
                    background: Rectangle {
                        radius: 8
                        color: Theme.accent
                        border.width: understand.visualFocus ? 2 : 0
                        border.color: Theme.textPrimary
                    }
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
