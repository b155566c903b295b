import QtQuick
import Pellora

// The match statistics: the average in a ring, the strong, partial and weak counts, the
// number of jobs scored and the best score.
InsightCard {
    id: card
    readonly property BandPalette bandColors: BandPalette {}

    required property var stats

    objectName: "resume.insights.overview"
    title: qsTr("Match Score Overview")
    icon: "chart.bar.fill"

    Row {
        width: parent.width
        spacing: 24
        ScoreRing {
            width: 90
            height: 90
            fraction: card.stats.averageFraction
            color: bandColors.color(card.stats.averageBand)
            centerText: card.stats.average
            caption: qsTr("avg")
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 114
            spacing: 10
            Repeater {
                model: [
                    { label: "Strong (70+)", count: card.stats.strong, band: "success" },
                    { label: "Partial (50\u201369)", count: card.stats.partial, band: "warning" },
                    { label: "Weak (<50)", count: card.stats.weak, band: "danger" }
                ]
                delegate: Item {
                    required property var modelData
                    width: parent.width
                    height: pillLabel.implicitHeight
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: bandColors.color(modelData.band)
                    }
                    Text {
                        id: pillLabel
                        x: 16
                        text: modelData.label
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textSecondary
                    }
                    Text {
                        anchors.right: parent.right
                        text: modelData.count
                        textFormat: Text.PlainText
                        font.family: Theme.captionFont.family
                        font.pixelSize: Theme.captionFont.pixelSize
                        font.weight: Font.DemiBold
                        color: bandColors.color(modelData.band)
                    }
                }
            }
        }
    }
    Item {
        width: parent.width
        height: totalText.implicitHeight
        Row {
            spacing: 6
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "doc.text.fill"
                size: 12
                color: Theme.textMuted
            }
            Text {
                id: totalText
                text: card.stats.totalText
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
            }
        }
        Text {
            anchors.right: parent.right
            visible: card.stats.hasTopScore
            text: card.stats.topText || ""
            textFormat: Text.PlainText
            font.family: Theme.captionFont.family
            font.pixelSize: Theme.captionFont.pixelSize
            font.weight: Font.Medium
            color: bandColors.color(card.stats.topBand)
        }
    }
}
