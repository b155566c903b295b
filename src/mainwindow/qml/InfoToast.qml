import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Pellora
import Pellora.Core

// The information toast of the main window: a bell, the message (as plain text, wrapped)
// and a close button.
Rectangle {
    id: toast

    property string message
    // The number of the message shown: the same words again are told again.
    property int serial: 0

    signal close()

    objectName: "mainwindow.info-toast"
    implicitWidth: Math.min(360, row.implicitWidth + 24)
    implicitHeight: row.implicitHeight + 20
    width: implicitWidth
    radius: 10
    color: Theme.bgElevated
    border.color: Theme.borderSubtle
    border.width: 1
    // A notification, spoken as it shows and again for each new message, by AccessibleEvents
    // alone: left out of the tree while hidden, it gives Qt Quick's own showing no node.
    Accessible.role: Accessible.Notification
    Accessible.name: message
    Accessible.ignored: !visible
    onVisibleChanged: if (visible) AccessibleEvents.announce(toast)
    onMessageChanged: AccessibleEvents.announce(toast)
    onSerialChanged: AccessibleEvents.announce(toast)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 8

        SymbolImage {
            name: "bell.badge"
            size: 13
            color: Theme.accent
        }
        Text {
            objectName: "message"
            // Said as the toast's own name.
            Accessible.ignored: true
            Layout.fillWidth: true
            Layout.maximumWidth: 360 - 24 - 8 * 2 - 30
            text: toast.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font(12, Font.Medium)
            color: Theme.textPrimary
        }
        // A button, so that Tab reaches it and Space presses it; the ring shows where the keys are.
        T.AbstractButton {
            id: closeButton
            objectName: "mainwindow.info-toast-close"
            implicitWidth: 16
            implicitHeight: 16
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Close")
            onClicked: toast.close()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            background: Rectangle {
                visible: closeButton.visualFocus
                radius: 4
                color: "transparent"
                border.width: 2
                border.color: Theme.keyboardFocus
            }
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    name: "xmark"
                    size: 10
                    color: Theme.textMuted
                }
            }
        }
    }
}
