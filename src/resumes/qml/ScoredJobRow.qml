import QtQuick
import Pellora

// One of the best-matching jobs: its score ring, title and first line of explanation;
// a click shows up to six dimension bars and the matched and missing skills.
Column {
    id: job
    readonly property BandPalette bandColors: BandPalette {}

    required property var rowData
    property bool expanded: false

    spacing: 10

    PlainButton {
        id: summary
        objectName: "resume.insights.job." + job.rowData.jobId
        width: job.width
        height: Math.max(40, titles.implicitHeight)
        text: titleText.text
        onClicked: job.expanded = !job.expanded

        ScoreRing {
            id: ring
            width: 40
            height: 40
            anchors.verticalCenter: parent.verticalCenter
            lineWidth: 5
            fraction: job.rowData.fraction
            color: bandColors.color(job.rowData.band)
            trackColor: Theme.withOpacity(bandColors.color(job.rowData.band), 0.2)
            centerText: job.rowData.scoreText
            fontSize: 11
        }
        Column {
            id: titles
            anchors.left: ring.right
            anchors.leftMargin: 12
            anchors.right: chevron.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                id: titleText
                width: parent.width
                text: job.rowData.title
                textFormat: Text.PlainText
                font.family: Theme.bodyFont.family
                font.pixelSize: Theme.bodyFont.pixelSize
                font.weight: Font.Medium
                color: Theme.textPrimary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                visible: job.rowData.hasExplanation
                width: parent.width
                text: job.rowData.explanation
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        SymbolImage {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: job.expanded ? "chevron.up" : "chevron.down"
            size: 10
            color: Theme.textMuted
        }
    }
    Column {
        objectName: "resume.insights.job-detail"
        visible: job.expanded
        width: job.width
        topPadding: 4
        spacing: 12
        Column {
            width: parent.width
            spacing: 5
            Repeater {
                model: job.expanded ? job.rowData.dimensions : []
                delegate: DimensionBarRow {
                    required property var modelData
                    width: parent.width
                    dimension: modelData
                }
            }
        }
        SkillPillRow {
            visible: job.rowData.matchedSkills.length > 0
            width: parent.width
            label: qsTr("Matched")
            skills: job.rowData.matchedSkills
            color: Theme.success
        }
        SkillPillRow {
            visible: job.rowData.missingSkills.length > 0
            width: parent.width
            label: qsTr("Missing")
            skills: job.rowData.missingSkills
            color: Theme.danger
        }
    }
}
