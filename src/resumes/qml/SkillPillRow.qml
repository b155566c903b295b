import QtQuick
import Pellora

// A labelled wrap of small skill pills, duplicates included.
Column {
    id: pills

    property string label
    property var skills: []
    property color color: Theme.accent

    spacing: 4

    Text {
        text: pills.label.toUpperCase()
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 10
        font.bold: true
        font.letterSpacing: 0.5
        color: Theme.withOpacity(pills.color, 0.7)
    }
    FlowLayout {
        width: pills.width
        spacing: 4
        Repeater {
            model: pills.skills
            delegate: Rectangle {
                required property string modelData
                implicitWidth: pillText.implicitWidth + 12
                implicitHeight: pillText.implicitHeight + 6
                radius: height / 2
                color: Theme.withOpacity(pills.color, 0.1)
                Text {
                    id: pillText
                    anchors.centerIn: parent
                    // A pill the flow cut to its width cuts its label to match.
                    width: Math.max(0, Math.min(implicitWidth, parent.width - 12))
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: modelData
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    color: pills.color
                }
            }
        }
    }
}
