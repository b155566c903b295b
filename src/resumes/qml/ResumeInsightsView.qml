import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// "Resume Analysis": loads the current resume's analysis when shown and on "Retry", and
// shows it as a column of cards; while loading a spinner, on failure the reason.
Rectangle {
    id: screen

    required property ResumeInsightsViewModel viewModel

    objectName: "resume.insights"
    color: Theme.bgBase

    Component.onCompleted: viewModel.load()

    Item {
        id: toolbar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 40
        ReadableText {
            heading: true
            anchors.centerIn: parent
            text: qsTr("Resume Analysis")
            textFormat: Text.PlainText
            font: Theme.headlineFont
            color: Theme.textPrimary
        }
        PlainButton {
            id: retryButton
            objectName: "resume.insights.retry"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: retryRow.implicitWidth
            height: retryRow.implicitHeight
            enabled: !screen.viewModel.isLoading
            opacity: enabled ? 1 : 0.4
            text: qsTr("Retry")
            onClicked: screen.viewModel.load()
            Row {
                id: retryRow
                spacing: 4
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow.clockwise"
                    size: 12
                    color: Theme.accent
                }
                Text {
                    text: qsTr("Retry")
                    textFormat: Text.PlainText
                    font: Theme.bodyFont
                    color: Theme.accent
                }
            }
        }
    }

    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: toolbar.bottom
        anchors.bottom: parent.bottom

        Column {
            objectName: "resume.insights.loading"
            visible: screen.viewModel.isLoading
            anchors.centerIn: parent
            spacing: 16
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: parent.visible
                scale: 1.2
            }
            Text {
                text: qsTr("Loading resume analysis…")
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.textSecondary
            }
        }
        Column {
            objectName: "resume.insights.error"
            visible: !screen.viewModel.isLoading && screen.viewModel.error.length > 0
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            spacing: 8
            SymbolImage {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "exclamationmark.triangle"
                size: 32
                color: Theme.textMuted
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Could not load insights")
                textFormat: Text.PlainText
                font: Theme.headlineFont
                color: Theme.textPrimary
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: screen.viewModel.error
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.textSecondary
                wrapMode: Text.Wrap
            }
        }
        Flickable {
            id: content
            objectName: "resume.insights.content"
            visible: !screen.viewModel.isLoading && screen.viewModel.error.length === 0 && screen.viewModel.hasInsights
            anchors.fill: parent
            contentWidth: width
            contentHeight: cards.height + 48
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            // Rebuilt for each analysis shown, so every job row starts collapsed.
            Loader {
                id: cards
                x: 24
                y: 24
                width: content.width - 48
                active: content.visible
                sourceComponent: Column {
                    spacing: 16
                    Rectangle {
                        objectName: "resume.insights.parsed-by"
                        width: parent.width
                        height: 72
                        radius: 8
                        color: Theme.bgElevated
                        Rectangle {
                            id: brainTile
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: 40
                            height: 40
                            radius: 8
                            color: Theme.withOpacity(Theme.accent, 0.12)
                            SymbolImage {
                                anchors.centerIn: parent
                                name: "brain"
                                size: 20
                                color: Theme.accent
                            }
                        }
                        Column {
                            anchors.left: brainTile.right
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                text: qsTr("Parsed by Claude Haiku")
                                textFormat: Text.PlainText
                                font: Theme.headlineFont
                                color: Theme.textPrimary
                            }
                            Text {
                                text: screen.viewModel.analyzedText
                                textFormat: Text.PlainText
                                font: Theme.captionFont
                                color: Theme.textSecondary
                            }
                        }
                        SymbolImage {
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            name: "checkmark.seal.fill"
                            size: 16
                            color: Theme.success
                        }
                    }
                    ScoreOverviewCard {
                        width: parent.width
                        stats: screen.viewModel.scoreStats
                    }
                    ResumeExtractionCard {
                        width: parent.width
                        extraction: screen.viewModel.extraction
                    }
                    SkillGapsCard {
                        visible: screen.viewModel.skillGaps.count > 0
                        width: parent.width
                        gaps: screen.viewModel.skillGaps
                    }
                    TopJobsCard {
                        visible: screen.viewModel.topJobs.count > 0
                        width: parent.width
                        jobs: screen.viewModel.topJobs
                    }
                }
            }
        }
    }
}
