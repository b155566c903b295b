import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// One tool run of the timeline as a capsule: a spinner and the tool's label while it runs,
// then the label, its summary and its time; in danger colours when it failed.
Item {
    id: row

    property string name
    property bool isRunning: false
    // true, false, or undefined while no outcome is known.
    property var outcome
    property var resultSummary
    property var latency

    readonly property bool failed: outcome === false
    readonly property string label: ChatToolLabels.label(name)

    objectName: "chat-tool-run"
    implicitHeight: capsule.height
    height: implicitHeight

    Rectangle {
        id: capsule
        width: content.implicitWidth + 24
        height: content.implicitHeight + 12
        radius: height / 2
        color: row.failed ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.1) : Theme.bgElevated
        border.color: row.failed ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.4) : Theme.borderDefault

        Row {
            id: content
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            BusyIndicator {
                visible: row.isRunning
                running: visible
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
            }
            Text {
                objectName: "chat.tool-label"
                anchors.verticalCenter: parent.verticalCenter
                text: row.isRunning ? qsTr("%1…").arg(row.label) : row.label
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: row.failed && !row.isRunning ? Theme.danger : Theme.textSecondary
            }
            Text {
                objectName: "chat.tool-summary"
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.isRunning && typeof row.resultSummary === "string" && row.resultSummary.length > 0
                text: visible ? qsTr("· %1").arg(row.resultSummary) : ""
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textMuted
            }
            Text {
                objectName: "chat.tool-latency"
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.isRunning && typeof row.latency === "number"
                text: visible ? qsTr("· %1ms").arg(Math.round(row.latency)) : ""
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textMuted
            }
        }
    }
}
