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

    // The label, summary and time on one line; where the row is narrower than that line,
    // the summary gives way first and then the label, so the time stays in the capsule.
    // Each text takes its width rounded up to a whole pixel, so the line is the sum of
    // those: a sum rounded up once is short by their fractions and cuts the last text.
    readonly property real busyWidth: isRunning ? 14 + content.spacing : 0
    readonly property real latencyWidth: latency.visible ? content.spacing + Math.ceil(latency.implicitWidth) : 0
    readonly property real summarySpacing: summary.visible ? content.spacing : 0
    readonly property real naturalWidth: busyWidth + Math.ceil(label.implicitWidth) + summarySpacing
                                         + (summary.visible ? Math.ceil(summary.implicitWidth) : 0) + latencyWidth
    readonly property real textRoom: capsule.width - 24 - busyWidth - latencyWidth - summarySpacing

    Rectangle {
        id: capsule
        width: Math.min(row.naturalWidth + 24, row.width > 0 ? row.width : Infinity)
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
                id: label
                objectName: "chat.tool-label"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, Math.min(Math.ceil(implicitWidth), row.textRoom))
                maximumLineCount: 1
                elide: Text.ElideRight
                text: row.isRunning ? qsTr("%1…").arg(row.label) : row.label
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.captionFont
                color: row.failed && !row.isRunning ? Theme.danger : Theme.textSecondary
            }
            Text {
                id: summary
                objectName: "chat.tool-summary"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, Math.min(Math.ceil(implicitWidth), row.textRoom - label.width))
                maximumLineCount: 1
                elide: Text.ElideRight
                visible: !row.isRunning && typeof row.resultSummary === "string" && row.resultSummary.length > 0
                text: visible ? qsTr("· %1").arg(row.resultSummary) : ""
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.captionFont
                color: Theme.textMuted
            }
            Text {
                id: latency
                objectName: "chat.tool-latency"
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.isRunning && typeof row.latency === "number"
                text: visible ? qsTr("· %1ms").arg(Math.round(row.latency)) : ""
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.captionFont
                color: Theme.textMuted
            }
        }
    }
}
