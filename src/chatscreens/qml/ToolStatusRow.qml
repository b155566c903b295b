import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The one line under the timeline that names the tool running now, until its own row is
// in the timeline.
Row {
    property string toolName

    objectName: "chat.tool-status-row"
    spacing: 8
    leftPadding: 4
    rightPadding: 4

    BusyIndicator {
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        running: parent.visible
    }
    Text {
        objectName: "chat.tool-status-label"
        anchors.verticalCenter: parent.verticalCenter
        // One line, cut to the row: an unknown tool's name is shown as the server sends it.
        width: parent.width > 0 ? Math.max(0, Math.min(Math.ceil(implicitWidth), parent.width - 14 - parent.spacing - 8))
                                : implicitWidth
        maximumLineCount: 1
        elide: Text.ElideRight
        text: qsTr("%1…").arg(ChatToolLabels.label(parent.toolName))
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font: Theme.captionFont
        color: Theme.textMuted
    }
}
