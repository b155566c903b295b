import QtQuick
import Pellora
import Pellora.Core
import QtQuick.Shapes
import QtQuick.Templates as T

// The floating pill that confirms a triage action on a job and offers to undo it. The toast
// coordinator decides when it shows and removes it after 5 s; the toast only drains its
// ring over those 5 s and reports a press on Undo through the `undo` signal.
Rectangle {
    id: toast

    // "applyNow", "confirmApplied", "checkLater", "notInterested" or "undo".
    property string action: "applyNow"
    // Read by assistive technologies after the verb; never drawn.
    property string jobTitle
    property bool reduceMotion: Theme.prefersReducedMotion
    // The key text of the undo entry of the keyboard-shortcut catalogue.
    property string undoKeys: "Z"
    property real progress: 1.0
    // The number of the toast shown: a new toast restarts the ring even when it repeats the
    // last one's action and job.
    property real serial: 0

    signal undo()

    readonly property var presentations: ({
        applyNow: { verb: qsTr("Moved to Applying"), symbol: "paperplane.fill", tint: Theme.accent },
        confirmApplied: { verb: qsTr("Marked as Applied"), symbol: "checkmark.circle.fill", tint: Theme.success },
        checkLater: { verb: qsTr("Saved for later"), symbol: "clock.badge.questionmark", tint: Theme.warning },
        notInterested: { verb: qsTr("Skipped"), symbol: "hand.thumbsdown", tint: Theme.danger },
        undo: { verb: qsTr("Undone"), symbol: "arrow.uturn.backward", tint: Theme.textSecondary }
    })
    readonly property var presentation: presentations[action] || presentations.applyNow
    readonly property string verb: presentation.verb
    readonly property color tint: presentation.tint
    readonly property bool showsUndo: action !== "undo"

    // Every showing starts with a full ring; it empties over the coordinator's 5 s. The ring
    // runs only while the toast shows: a running animation keeps the window drawing frames,
    // and the toast stands hidden in the main window for as long as no triage is confirmed.
    function restartCountdown() {
        drain.stop()
        progress = 1.0
        if (!visible)
            return
        if (reduceMotion)
            progress = 0
        else
            drain.start()
    }

    Component.onCompleted: restartCountdown()
    onVisibleChanged: restartCountdown()
    onActionChanged: restartCountdown()
    onJobTitleChanged: restartCountdown()
    onSerialChanged: restartCountdown()

    NumberAnimation {
        id: drain
        objectName: "drain"
        target: toast
        property: "progress"
        to: 0
        duration: 5000
        easing.type: Easing.Linear
    }

    implicitWidth: row.implicitWidth + 28
    implicitHeight: row.implicitHeight + 16
    radius: height / 2
    color: Theme.bgElevated
    border.color: Theme.withOpacity(tint, 0.3)
    border.width: 1

    // A notification, spoken as it shows and again for each toast that replaces it, with
    // the words it has settled on: the verb and the job's title. AccessibleEvents tells it;
    // left out of the tree while hidden, it gives Qt Quick's own showing, sent as it turns
    // visible and before its owner's bindings have set those words, no node to tell.
    Accessible.role: Accessible.Notification
    Accessible.name: verb + ". " + jobTitle
    Accessible.ignored: !visible
    Connections {
        target: toast
        function onVisibleChanged() { if (toast.visible) AccessibleEvents.announce(toast) }
        function onSerialChanged() { AccessibleEvents.announce(toast) }
    }

    SoftShadow {
        anchors.fill: parent
        z: -1
        cornerRadius: toast.radius
        color: Qt.rgba(0, 0, 0, 0.3)
        blur: 12
        offsetY: 4
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8

        Item {
            objectName: "countdownBadge"
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.color: Theme.withOpacity(toast.tint, 0.2)
                border.width: 2
            }
            Shape {
                anchors.fill: parent
                visible: toast.progress > 0
                ShapePath {
                    strokeColor: toast.tint
                    strokeWidth: 2
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    // From the top, clockwise.
                    PathAngleArc {
                        centerX: 9
                        centerY: 9
                        radiusX: 8
                        radiusY: 8
                        startAngle: -90
                        sweepAngle: 360 * toast.progress
                    }
                }
            }
            SymbolImage {
                anchors.centerIn: parent
                name: toast.presentation.symbol
                size: 12
                font.bold: true
                color: toast.tint
            }
        }

        Text {
            objectName: "verb"
            // Said as the toast's own name.
            Accessible.ignored: true
            text: toast.verb
            textFormat: Text.PlainText
            font: Theme.font(12, Font.DemiBold)
            color: Theme.textPrimary
            anchors.verticalCenter: parent.verticalCenter
        }

        T.AbstractButton {
            id: undoButton
            objectName: "undoButton"
            visible: toast.showsUndo
            text: qsTr("Undo (%1)").arg(toast.undoKeys)
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: undoLabel.implicitWidth
            implicitHeight: undoLabel.implicitHeight
            onClicked: toast.undo()
            Accessible.name: text
            contentItem: Text {
                id: undoLabel
                text: undoButton.text
                textFormat: Text.PlainText
                font: Theme.font(11, Font.Medium)
                color: Theme.textMuted
            }
        }
    }
}
