import QtQuick
import Pellora

// A labelled value tile of the extraction card.
Rectangle {
    id: badge

    property string label
    property string value
    property string icon
    property color tint: Theme.accent

    implicitHeight: column.implicitHeight + 20
    radius: 8
    color: Theme.withOpacity(badge.tint, 0.08)

    Column {
        id: column
        x: 10
        y: 10
        width: badge.width - 20
        spacing: 4
        Row {
            spacing: 4
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: badge.icon
                size: 10
                color: badge.tint
            }
            Text {
                text: badge.label
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 10
                color: Theme.textSecondary
            }
        }
        Text {
            width: parent.width
            text: badge.value
            textFormat: Text.PlainText
            font.family: Theme.captionFont.family
            font.pixelSize: Theme.captionFont.pixelSize
            font.weight: Font.Medium
            color: Theme.textPrimary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
