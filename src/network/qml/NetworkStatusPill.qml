import QtQuick
import Pellora

// The import panel's two-line status badge: a count or a word in its tint over a muted
// caption.
Rectangle {
    id: pill

    property string title
    property string subtitle
    property color tint: Theme.textMuted

    implicitWidth: lines.implicitWidth + 20
    implicitHeight: lines.implicitHeight + 12
    radius: 8
    color: Theme.bgElevated
    border.width: 1
    border.color: Theme.borderSubtle

    Column {
        id: lines
        anchors.centerIn: parent
        spacing: 1
        Text {
            objectName: "network.pill-title"
            anchors.horizontalCenter: parent.horizontalCenter
            text: pill.title
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: Theme.font(13, Font.Bold)
            color: pill.tint
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: pill.subtitle
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: Theme.font(10, Font.DemiBold)
            color: Theme.textMuted
        }
    }
}
