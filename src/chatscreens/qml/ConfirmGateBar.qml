import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The bar through which the user approves the action the assistant proposed: its summary,
// the time left, and Confirm; once the time is up, a short notice that stays until the
// assistant's next turn replaces it (the chats give the bar no way to dismiss it).
Rectangle {
    id: bar

    required property ConfirmGateController gate
    readonly property bool showsConfirm: !gate.expired

    objectName: "chat-confirm-gate"
    implicitHeight: (showsConfirm ? confirmView.implicitHeight : expiredView.implicitHeight) + 20
    radius: 8
    color: showsConfirm ? Theme.agentAccentTint : Theme.bgElevated
    border.color: showsConfirm ? Theme.agentAccentRing : Theme.borderDefault

    // The count rests while the bar is hidden (its chat behind the jobs): each second's new
    // text would have the window draw a frame nobody sees. Shown again, it tells the time
    // left at once.
    Binding {
        target: bar.gate
        property: "shown"
        value: bar.visible
    }

    Column {
        id: confirmView
        visible: bar.showsConfirm
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 8

        Item {
            width: parent.width
            implicitHeight: Math.max(titles.implicitHeight, countdown.height)
            Column {
                id: titles
                width: parent.width - countdown.width - 8
                spacing: 2
                Text {
                    text: qsTr("Confirm action")
                    textFormat: Text.PlainText
                    font: Theme.font(12, Font.DemiBold)
                    color: Theme.textPrimary
                }
                // The assistant's summary is meant as one sentence: a longer one is cut at
                // four lines, so Confirm and the composer below stay on screen.
                Text {
                    objectName: "chat.confirm-summary"
                    width: parent.width
                    text: bar.gate.summary
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    Accessible.name: bar.gate.summary
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }
            Rectangle {
                id: countdown
                anchors.right: parent.right
                width: countdownText.implicitWidth + 16
                height: countdownText.implicitHeight + 4
                radius: height / 2
                color: Theme.bgSurface
                Text {
                    id: countdownText
                    objectName: "chat.confirm-countdown"
                    anchors.centerIn: parent
                    text: bar.gate.remainingText
                    textFormat: Text.PlainText
                    font.family: Theme.monoFontFamily
                    font.pixelSize: 11
                    color: Theme.textMuted
                }
            }
        }
        PlainButton {
            id: confirmButton
            objectName: "chat.confirm-button"
            width: confirmRow.implicitWidth + 24
            height: confirmRow.implicitHeight + 12
            enabled: !bar.gate.submitting
            text: bar.gate.submitting ? qsTr("Running…") : qsTr("Confirm")
            ring.radius: height / 2 + 3
            onClicked: bar.gate.confirm()
            background: Rectangle {
                radius: height / 2
                color: Theme.agentAccent
            }
            Row {
                id: confirmRow
                anchors.centerIn: parent
                spacing: 6
                BusyIndicator {
                    visible: bar.gate.submitting
                    running: visible
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                }
                SymbolImage {
                    visible: !bar.gate.submitting
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark.circle"
                    size: 12
                    color: "white"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: bar.gate.submitting ? qsTr("Running…") : qsTr("Confirm")
                    textFormat: Text.PlainText
                    font: Theme.font(12, Font.Medium)
                    color: "white"
                }
            }
        }
    }

    Row {
        id: expiredView
        visible: !bar.showsConfirm
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 8
        SymbolImage {
            id: expiredIcon
            anchors.verticalCenter: parent.verticalCenter
            name: "xmark.circle"
            size: 12
            color: Theme.textMuted
        }
        Text {
            objectName: "chat.confirm-expired"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - expiredIcon.width - 8
            text: qsTr("That confirmation expired. Ask me again.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.captionFont
            color: Theme.textSecondary
        }
    }
}
