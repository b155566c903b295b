import QtQuick
import Pellora

// Wrapping pills of tags, in order, duplicates included.
FlowLayout {
    id: cloud

    property var tags: []
    property color color: Theme.accent

    spacing: 5

    Repeater {
        model: cloud.tags
        delegate: Rectangle {
            required property string modelData
            implicitWidth: tagText.implicitWidth + 14
            implicitHeight: tagText.implicitHeight + 6
            radius: height / 2
            color: Theme.withOpacity(cloud.color, 0.12)
            Text {
                id: tagText
                anchors.centerIn: parent
                // A pill the flow cut to its width cuts its label to match.
                width: Math.max(0, Math.min(implicitWidth, parent.width - 14))
                elide: Text.ElideRight
                maximumLineCount: 1
                text: modelData
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.Medium
                color: cloud.color
            }
        }
    }
}
