import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The pane of one tracked job: header, stage selector, notes, reminders, event timeline and
// the link to the posting. Skeletons while loading; a failed first load offers Retry.
Rectangle {
    id: pane

    required property TrackerDetailController controller

    objectName: "tracker.detail"
    color: Theme.bgBase

    Component.onCompleted: controller.appear()
    Component.onDestruction: controller.disappear()

    component Caption: Text {
        textFormat: Text.PlainText
        Accessible.role: Accessible.Heading
        Accessible.name: text
        font: Theme.font(12, Font.Medium)
        color: Theme.textMuted
    }

    ScrollView {
        id: loadingScroll
        objectName: "tracker.detail.skeleton"
        anchors.fill: parent
        visible: !pane.controller.hasJob && !pane.controller.loadFailed
        ColumnLayout {
            width: loadingScroll.availableWidth - 48
            x: 24
            y: 24
            spacing: 16
            RowLayout {
                spacing: 8
                SkeletonBlock { implicitWidth: 44; implicitHeight: 44; cornerRadius: 11 }
                ColumnLayout {
                    spacing: 6
                    SkeletonBlock { implicitWidth: 250; implicitHeight: 16; cornerRadius: 4 }
                    SkeletonBlock { implicitWidth: 180; implicitHeight: 12; cornerRadius: 4 }
                }
            }
            Repeater {
                model: [40, 130, 130, 160]
                SkeletonBlock {
                    required property int modelData
                    Layout.fillWidth: true
                    implicitHeight: modelData
                    cornerRadius: 8
                }
            }
        }
    }

    ColumnLayout {
        objectName: "tracker.detail.failure"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: pane.controller.loadFailed
        spacing: 16
        SymbolImage {
            Layout.alignment: Qt.AlignHCenter
            name: "exclamationmark.triangle"
            size: 32
            color: Theme.danger
        }
        Text {
            Layout.fillWidth: true
            text: pane.controller.loadFailureMessage
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.bodyFont
            color: Theme.textSecondary
        }
        Button {
            objectName: "tracker.detail.retry"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Retry")
            font: Theme.captionFont
            onClicked: pane.controller.retry()
        }
    }

    ScrollView {
        id: scroll
        objectName: "tracker.detail.content"
        anchors.fill: parent
        visible: pane.controller.hasJob
        contentWidth: availableWidth
        contentHeight: sections.implicitHeight + 48
        FocusInView { target: scroll }

        ColumnLayout {
            id: sections
            width: scroll.availableWidth - 48
            x: 24
            y: 24
            spacing: 24

            // Every header text may shrink: a text a layout cannot shrink widens the whole
            // column, and a long name would push the notes and reminders past the pane.
            RowLayout {
                Layout.fillWidth: true
                spacing: 16
                CompanyLogoView {
                    url: pane.controller.job.logoUrl || ""
                    companyName: pane.controller.job.companyName || ""
                    size: 44
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        objectName: "tracker.detail.title"
                        Layout.fillWidth: true
                        text: pane.controller.job.title || ""
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        elide: Text.ElideRight
                        font: Theme.titleFont
                        color: Theme.textPrimary
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            objectName: "tracker.detail.company"
                            Layout.fillWidth: true
                            Layout.maximumWidth: Math.ceil(implicitWidth)
                            text: pane.controller.job.companyName || ""
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.bodyFont
                            color: Theme.textSecondary
                        }
                        Text {
                            objectName: "tracker.detail.location"
                            Layout.fillWidth: true
                            Layout.maximumWidth: Math.ceil(implicitWidth)
                            visible: pane.controller.job.hasLocation === true
                            text: pane.controller.job.location || ""
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.captionFont
                            color: Theme.textMuted
                        }
                    }
                }
            }

            ColumnLayout {
                spacing: 8
                RowLayout {
                    spacing: 8
                    Caption { text: qsTr("STAGE") }
                    BusyIndicator {
                        objectName: "tracker.detail.stage-spinner"
                        visible: pane.controller.isUpdatingStage
                        running: visible
                        implicitWidth: 16
                        implicitHeight: 16
                    }
                }
                // The same pills for every job and every move, so the one pressed has the keys
                // again when the move it sends is done (disabled meanwhile, it cannot hold
                // them); only which one is chosen changes. In a column too narrow for all of
                // them the pills wrap onto a second line.
                FlowLayout {
                    objectName: "tracker.detail.stage-pills"
                    Layout.fillWidth: true
                    spacing: 8
                    opacity: pane.controller.isUpdatingStage ? 0.85 : 1.0
                    Repeater {
                        model: pane.controller.stageChoices
                        delegate: ChoiceButton {
                            id: pill
                            required property var modelData
                            objectName: "tracker.detail.stage." + modelData.stage
                            readonly property bool selected: pane.controller.selectedStage === modelData.stage
                            // Unusable while a move runs, and read so. Enabled again, Qt gives
                            // the pill that had the keys them back without the reason they
                            // came with: after a key, its ring shows again.
                            enabled: !pane.controller.isUpdatingStage
                            property bool keysLeftForTheMove: false
                            onActiveFocusChanged: {
                                if (!activeFocus) {
                                    keysLeftForTheMove = pane !== null && pane.controller.isUpdatingStage
                                    return
                                }
                                if (keysLeftForTheMove && InputModality.keyboard)
                                    focusReason = Qt.TabFocusReason
                                keysLeftForTheMove = false
                            }
                            implicitWidth: pillText.implicitWidth + 24
                            implicitHeight: pillText.implicitHeight + 12
                            hoverEnabled: true
                            background: Rectangle {
                                radius: height / 2
                                color: pill.selected ? Theme.accent : Theme.bgElevated
                            }
                            // One of the stages is the job's: a reader hears radio buttons, the
                            // job's stage checked. Each pill writes its stage at once, so each is
                            // a button of its own (arrows that moved the stage would send a write
                            // per press), and the chosen pill sends its stage again.
                            choice: "radio"
                            chosen: selected
                            // Not the list's stage filter of the same title: this one moves the job.
                            text: qsTr("Move to %1").arg(modelData.title)
                            onClicked: pane.controller.selectStage(pill.modelData.stage)
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                            FocusRing { shown: pill.visualFocus; radius: height / 2 }
                            Text {
                                id: pillText
                                anchors.centerIn: parent
                                text: pill.modelData.title
                                textFormat: Text.PlainText
                                font: Theme.font(12, pill.selected ? Font.DemiBold : Font.Normal)
                                color: pill.selected ? "white" : Theme.textSecondary
                                Accessible.ignored: true
                            }
                        }
                    }
                }
                Text {
                    objectName: "tracker.detail.stage-failure"
                    Layout.fillWidth: true
                    visible: pane.controller.stageFailureMessage.length > 0
                    text: pane.controller.stageFailureMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Theme.captionFont
                    color: Theme.danger
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                Caption { text: qsTr("NOTES") }
                TrackerNotesView {
                    Layout.fillWidth: true
                    editor: pane.controller.notes
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                Caption { text: qsTr("REMINDERS") }
                TrackerRemindersView {
                    Layout.fillWidth: true
                    editor: pane.controller.reminders
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                Caption { text: qsTr("TIMELINE") }
                ColumnLayout {
                    objectName: "tracker.detail.timeline-skeleton"
                    visible: pane.controller.isLoadingTimeline
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: 4
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            SkeletonBlock { implicitWidth: 10; implicitHeight: 10; cornerRadius: 5 }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 6
                                SkeletonBlock { Layout.fillWidth: true; implicitHeight: 11; cornerRadius: 3 }
                                SkeletonBlock { implicitWidth: 120; implicitHeight: 9; cornerRadius: 3 }
                            }
                        }
                    }
                }
                Text {
                    objectName: "tracker.detail.no-activity"
                    visible: !pane.controller.isLoadingTimeline && pane.controller.timelineRows.count === 0
                    topPadding: 8
                    bottomPadding: 8
                    text: qsTr("No activity yet")
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textMuted
                }
                TrackerTimelineView {
                    Layout.fillWidth: true
                    visible: !pane.controller.isLoadingTimeline && pane.controller.timelineRows.count > 0
                    rows: pane.controller.timelineRows
                }
            }

            PlainButton {
                id: browserLink
                objectName: "tracker.detail.open-in-browser"
                readonly property bool available: pane.controller.job.hasUrl === true
                implicitWidth: linkRow.implicitWidth + 32
                implicitHeight: linkRow.implicitHeight + 16
                // Without an address it is only a line of text: no stop, no press.
                enabled: available
                text: linkText.text
                Accessible.role: available ? Accessible.Link : Accessible.StaticText
                ring.radius: 11
                onClicked: pane.controller.openInBrowser()
                background: Rectangle {
                    radius: 8
                    color: "transparent"
                    border.width: browserLink.available ? 1 : 0
                    border.color: Theme.borderDefault
                }
                RowLayout {
                    id: linkRow
                    anchors.centerIn: parent
                    SymbolImage { name: "safari"; size: 14; color: linkText.color }
                    Text {
                        id: linkText
                        text: browserLink.available ? qsTr("Open in Browser") : qsTr("URL not available")
                        textFormat: Text.PlainText
                        font: Theme.bodyFont
                        color: browserLink.available ? Theme.accent : Theme.textMuted
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
