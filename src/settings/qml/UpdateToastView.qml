import QtQuick
import QtQuick.Layouts
import Pellora

// The card through which an update offer reaches the user in the main window: what is new
// and its version, a close button, and "See changes" (alone and primary for an offer with
// nothing to install, else beside "Restart now"). It keeps its natural width: a long version
// widens it. No state of its own; the main shell wires the three actions to the service.
Rectangle {
    id: toast

    property string version
    property bool isInformationOnly: true
    readonly property color tint: Theme.accent

    signal seeChanges()
    signal restartNow()
    signal dismiss()

    objectName: "updates.toast"
    implicitWidth: content.implicitWidth + 28
    implicitHeight: content.implicitHeight + 28
    width: implicitWidth
    height: implicitHeight
    radius: 12
    color: Theme.bgElevated
    border.width: 1
    border.color: Theme.withOpacity(tint, 0.3)
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("New Pellora update available, version %1").arg(version)

    SoftShadow {
        anchors.fill: parent
        z: -1
        cornerRadius: toast.radius
        color: Qt.rgba(0, 0, 0, 0.3)
        blur: 12
        offsetY: 4
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            // A filled circle with an arrow pointing down.
            Rectangle {
                implicitWidth: 16
                implicitHeight: 16
                radius: 8
                color: toast.tint
                SymbolImage {
                    anchors.centerIn: parent
                    name: "arrow.up"
                    size: 10
                    rotation: 180
                    color: Theme.bgElevated
                }
            }
            Text {
                objectName: "updates.toast-title"
                text: qsTr("New update available")
                textFormat: Text.PlainText
                font: Theme.font(13, Font.DemiBold)
                color: Theme.textPrimary
            }
            Text {
                objectName: "updates.toast-version"
                text: "v" + toast.version
                textFormat: Text.PlainText
                font: Theme.font(11, Font.Medium)
                color: Theme.textMuted
            }
            Item { Layout.minimumWidth: 16; Layout.fillWidth: true }
            PlainButton {
                id: closeButton
                objectName: "updates.toast-dismiss"
                implicitWidth: 20
                implicitHeight: 20
                text: qsTr("Dismiss update reminder")
                ring.radius: 13
                onClicked: toast.dismiss()
                background: Rectangle {
                    radius: 10
                    color: Theme.withOpacity(Theme.bgSurface, 0.6)
                }
                SymbolImage {
                    anchors.centerIn: parent
                    name: "xmark"
                    size: 9
                    font.bold: true
                    color: Theme.textMuted
                }
            }
        }

        RowLayout {
            spacing: 8
            UpdateToastButton {
                objectName: "updates.toast-see-changes"
                text: qsTr("See changes")
                primary: toast.isInformationOnly
                tint: toast.tint
                onClicked: toast.seeChanges()
            }
            UpdateToastButton {
                objectName: "updates.toast-restart"
                visible: !toast.isInformationOnly
                text: qsTr("Restart now")
                tint: toast.tint
                onClicked: toast.restartNow()
            }
        }
    }
}
