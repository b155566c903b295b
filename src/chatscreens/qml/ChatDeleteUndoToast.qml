import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import QtQuick.Templates as T
import Pellora
import Pellora.Core

// The notice after a chat is deleted: "Chat deleted", Undo and a close button, with a ring
// that empties over the undo window. It neither times nor removes itself: its owner shows
// one instance per pending deletion and takes it away when the deletion is sent or undone.
Item {
    id: toast

    // Matches the delete coordinator's undo window; the two change together.
    readonly property real windowSeconds: 5.0
    readonly property real ringProgress: countdown.progress
    readonly property UndoCountdownRing countdown: UndoCountdownRing { windowSeconds: toast.windowSeconds }

    signal undo()
    signal dismiss()

    objectName: "chat-delete-toast"
    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 20
    // A notification, the role a reader speaks as it shows (Orca says nothing of an alert
    // that appears). Each deletion's toast is made afresh, with its words from the start,
    // and Qt Quick tells the reader of it as it comes into view.
    Accessible.role: Accessible.Notification
    Accessible.name: qsTr("Chat deleted. Undo within 5 seconds.")
    Component.onCompleted: countdown.start()
    Component.onDestruction: countdown.stop()

    SoftShadow {
        anchors.fill: background
        cornerRadius: 10
        blur: 8
        offsetY: 2
        color: Qt.rgba(0, 0, 0, 0.12)
    }
    Rectangle {
        id: background
        anchors.fill: parent
        radius: 10
        color: Theme.bgElevated
    }

    RowLayout {
        id: row
        x: 12
        y: 10
        spacing: 10

        Item {
            objectName: "chat-delete-ring"
            implicitWidth: 18
            implicitHeight: 18
            Shape {
                anchors.fill: parent
                antialiasing: true
                ShapePath {
                    strokeColor: Theme.borderDefault
                    strokeWidth: 2
                    fillColor: "transparent"
                    capStyle: ShapePath.FlatCap
                    PathAngleArc { centerX: 9; centerY: 9; radiusX: 8; radiusY: 8; startAngle: 0; sweepAngle: 360 }
                }
                // From 12 o'clock clockwise; its end retreats towards the top as time runs.
                ShapePath {
                    strokeColor: toast.ringProgress > 0 ? Theme.agentAccent : "transparent"
                    strokeWidth: 2
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc { centerX: 9; centerY: 9; radiusX: 8; radiusY: 8; startAngle: -90; sweepAngle: 360 * toast.ringProgress }
                }
            }
        }
        Text {
            text: qsTr("Chat deleted")
            textFormat: Text.PlainText
            font: Theme.font(12, Font.Medium)
            color: Theme.textPrimary
        }
        // Buttons, so that Tab reaches them and Space and Return press them; the ring shows
        // where the keys are.
        T.AbstractButton {
            id: undoButton
            objectName: "chat-delete-undo"
            text: qsTr("Undo")
            implicitWidth: undoLabel.implicitWidth
            implicitHeight: undoLabel.implicitHeight
            Accessible.name: text
            onClicked: toast.undo()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            background: Item { FocusRing { shown: undoButton.visualFocus; radius: 4 } }
            contentItem: Text {
                id: undoLabel
                text: undoButton.text
                textFormat: Text.PlainText
                font: Theme.font(12, Font.DemiBold)
                color: Theme.agentAccent
            }
        }
        T.AbstractButton {
            id: dismissButton
            objectName: "chat-delete-dismiss"
            implicitWidth: 16
            implicitHeight: 16
            Accessible.name: qsTr("Dismiss")
            onClicked: toast.dismiss()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            background: Item { FocusRing { shown: dismissButton.visualFocus; anchors.margins: -1; radius: 4 } }
            contentItem: Item {
                SymbolImage { anchors.centerIn: parent; name: "xmark"; size: 10; font.bold: true; color: Theme.textMuted }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: Theme.borderSubtle
    }
}
