import QtQuick
import Pellora

// One scoring dimension of a job: its name and score over a bar that the score fills,
// kept within its track, and any details below.
Column {
    id: dim
    readonly property BandPalette bandColors: BandPalette {}

    required property var dimension

    spacing: 3

    Item {
        width: dim.width
        height: nameText.implicitHeight
        Text {
            id: nameText
            width: parent.width - scoreText.implicitWidth - 8
            text: dim.dimension.dimension
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: Theme.textSecondary
            elide: Text.ElideRight
        }
        Text {
            id: scoreText
            anchors.right: parent.right
            text: dim.dimension.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: bandColors.color(dim.dimension.band)
        }
    }
    Rectangle {
        width: dim.width
        height: 5
        radius: 3
        color: Theme.withOpacity(bandColors.color(dim.dimension.band), 0.15)
        Rectangle {
            objectName: "resume.insights.dimension-fill"
            width: parent.width * dim.dimension.fraction
            height: parent.height
            radius: 3
            color: bandColors.color(dim.dimension.band)
        }
    }
    Text {
        visible: dim.dimension.details.length > 0
        width: dim.width
        text: dim.dimension.details
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 10
        color: Theme.textMuted
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
