import QtQuick
import Pellora

// The skills the matched jobs ask for and the resume lacks, each with a bar of how often
// it is asked for against the most asked-for gap.
InsightCard {
    id: card
    readonly property BandPalette bandColors: BandPalette {}

    required property var gaps

    objectName: "resume.insights.skill-gaps"
    title: qsTr("Skill Gaps (Missing From Your Resume)")
    icon: "exclamationmark.circle.fill"

    Text {
        width: parent.width
        text: qsTr("These skills appear in job requirements but weren't found in your resume.")
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textSecondary
        wrapMode: Text.Wrap
    }
    ListView {
        width: parent.width
        height: contentHeight
        interactive: false
        spacing: 8
        model: card.gaps
        delegate: Item {
            required property var rowData
            width: ListView.view.width
            height: Math.max(skillText.implicitHeight, 14)
            Text {
                id: skillText
                width: 150
                anchors.verticalCenter: parent.verticalCenter
                text: rowData.skill
                textFormat: Text.PlainText
                font.family: Theme.captionFont.family
                font.pixelSize: Theme.captionFont.pixelSize
                font.weight: Font.Medium
                color: Theme.textPrimary
                wrapMode: Text.Wrap
            }
            Rectangle {
                id: track
                anchors.left: skillText.right
                anchors.leftMargin: 10
                anchors.right: countText.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                height: 7
                radius: 3
                color: Theme.withOpacity(bandColors.color(rowData.band), 0.15)
                Rectangle {
                    objectName: "resume.insights.gap-fill"
                    width: track.width * rowData.ratio
                    height: parent.height
                    radius: 3
                    color: bandColors.color(rowData.band)
                }
            }
            Text {
                id: countText
                width: 28
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: rowData.countText
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: bandColors.color(rowData.band)
            }
        }
    }
}
