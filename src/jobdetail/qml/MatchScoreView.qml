import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The match section of a job: the "Match Analysis" card (score pill, verdict, explanation,
// matched and missing chips) and the "Score Breakdown" bars, highest weight first. Scores
// arrive clamped to 0–100 from the presentation.
ColumnLayout {
    id: match

    required property var analysis
    property bool barsAppeared: false

    objectName: "job-detail.match"
    spacing: 10

    Component.onCompleted: barsAppeared = true
    // A new score shrinks the bars and grows them again to their new lengths.
    property var shownScore: analysis.score
    onShownScoreChanged: {
        barsAppeared = false
        regrow.restart()
    }
    Timer { id: regrow; interval: 50; onTriggered: match.barsAppeared = true }

    component Chips: ColumnLayout {
        id: group
        property var items: []
        property string title
        property color tint
        visible: items.length > 0
        spacing: 4
        Text {
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: group.title
            text: group.title.toUpperCase()
            font.pixelSize: 9
            font.bold: true
            font.letterSpacing: 0.8
            color: Theme.textMuted
        }
        FlowLayout {
            Layout.fillWidth: true
            spacing: 5
            Repeater {
                    model: group.items
                    delegate: Rectangle {
                        id: chip
                        required property string modelData
                        implicitWidth: Math.min(chipText.implicitWidth, 230) + 16
                        implicitHeight: chipText.implicitHeight + 6
                        radius: 4
                        color: Theme.withOpacity(group.tint, 0.12)
                        HoverHandler { id: chipHover }
                        PlainToolTip { visible: chipHover.hovered && chipText.truncated; text: visible ? chip.modelData : "" }
                        Text {
                            id: chipText
                            x: 8
                            y: 3
                            width: Math.min(implicitWidth, 230)
                            text: chip.modelData
                            textFormat: Text.PlainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            elide: Text.ElideRight
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: group.tint
                        }
                    }
                }
            }
        }

        ColumnLayout {
            objectName: "job-intelligence-match-card"
            visible: match.analysis.hasAnalysis === true
            Layout.fillWidth: true
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text { textFormat: Text.PlainText; text: qsTr("Match Analysis"); Accessible.role: Accessible.Heading; Accessible.name: text; font: Theme.headlineFont; color: Theme.textPrimary }
                Item { Layout.fillWidth: true }
                Rectangle {
                    objectName: "job-detail.match-score"
                    visible: match.analysis.score !== undefined
                    implicitWidth: pill.implicitWidth + 20
                    implicitHeight: pill.implicitHeight + 8
                    radius: height / 2
                    color: JobDetailTheme.scoreColor(match.analysis.scoreColor || "EF4444")
                    Text {
                        id: pill
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        anchors.centerIn: parent
                        text: match.analysis.score + "%"
                        font.pixelSize: 13
                        font.bold: true
                        color: "white"
                    }
                }
            }
            Text {
                // The label is the server's: a long one is cut, never widens the pane.
                Layout.fillWidth: true
                elide: Text.ElideRight
                visible: text.length > 0
                text: match.analysis.label || ""
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.captionFont
                color: Theme.textSecondary
            }
            Text {
                Layout.fillWidth: true
                visible: text.length > 0
                text: match.analysis.explanation || ""
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                wrapMode: Text.WordWrap
                font.pixelSize: 12
                lineHeight: 1.15
                color: Theme.textSecondary
            }
            Chips { Layout.fillWidth: true; items: match.analysis.reasons || []; title: qsTr("Matched"); tint: Theme.success }
            Chips { Layout.fillWidth: true; items: match.analysis.gaps || []; title: qsTr("Gaps"); tint: Theme.danger }
        }

        Rectangle {
            visible: match.analysis.hasAnalysis === true && (match.analysis.dimensions || []).length > 0
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            implicitHeight: 1
            color: Theme.borderSubtle
        }

        ColumnLayout {
            objectName: "job-intelligence-score-card"
            visible: (match.analysis.dimensions || []).length > 0
            Layout.fillWidth: true
            spacing: 8
            Text { textFormat: Text.PlainText; text: qsTr("Score Breakdown"); Accessible.role: Accessible.Heading; Accessible.name: text; font.pixelSize: 11; font.weight: Font.DemiBold; color: Theme.textSecondary }
            // A positioner holds the rows: the card hides as its last row goes, and a hidden
            // layout keeps the destroyed rows in its arrangement and reads them on its next resize.
            Column {
                id: dimensionRows
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                model: match.analysis.dimensions || []
                delegate: RowLayout {
                    id: dimension
                    required property var modelData
                    required property int index
                    width: dimensionRows.width
                    implicitHeight: 14
                    spacing: 8
                    HoverHandler { id: rowHover }
                    // Its words only while it shows: a hidden tip's node renamed with every job is
                    // noise to a reader.
                    PlainToolTip { visible: rowHover.hovered; text: visible ? dimension.modelData.tooltip : "" }
                    Text {
                        Layout.preferredWidth: 110
                        text: dimension.modelData.label
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: Theme.textSecondary
                    }
                    Rectangle {
                        id: track
                        Layout.fillWidth: true
                        implicitHeight: 4
                        radius: 2
                        color: Theme.bgSurface
                        Rectangle {
                            height: parent.height
                            radius: 2
                            color: JobDetailTheme.scoreColor(dimension.modelData.color)
                            width: match.barsAppeared ? Math.max(0, track.width * dimension.modelData.fraction) : 0
                            Behavior on width {
                                enabled: !MotionPreferences.prefersReducedMotion
                                SequentialAnimation {
                                    PauseAnimation { duration: 40 * dimension.index }
                                    SpringAnimation { spring: 4; damping: 0.75 }
                                }
                            }
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Layout.preferredWidth: 25
                        horizontalAlignment: Text.AlignRight
                        text: dimension.modelData.value
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: JobDetailTheme.scoreColor(dimension.modelData.color)
                    }
                }
            }
        }
    }
}
