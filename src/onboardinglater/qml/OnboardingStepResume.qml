import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The onboarding's resume step: why a resume helps, a locked match score of one preview
// job, the label, the upload zone in its four looks (a file is picked or dropped on the
// idle one), the analysis that follows, and the button that continues or skips.
ColumnLayout {
    id: root

    required property OnboardingResumeStepModel step
    readonly property string uploadState: step.uploadState
    readonly property bool hasPreviewJob: step.previewJob.title !== undefined

    objectName: "onboarding.resume.step"
    spacing: 20
    // The visit this page shows, handed back when the page goes: after a quick back and forth
    // the next visit's page is already up, and this page going must not end that visit.
    property int visit: 0
    Component.onCompleted: visit = step.appear()
    Component.onDestruction: step.disappear(visit)
    OnboardingInitialFocus { target: cta }

    FileDialog {
        id: picker
        objectName: "onboarding.resume.filePicker"
        title: qsTr("Choose your resume PDF")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("PDF documents (*.pdf *.PDF)"), qsTr("All files (*)")]
        onAccepted: root.step.uploadPicked(selectedFile)
    }
    FileDialogAdapter {
        dialog: picker
        startFolder: FileDialogAdapter.Documents
    }

    OnboardingStepHeader {
        Layout.fillWidth: true
        title: qsTr("Reveal why this job fits you")
        subtitle: qsTr("Upload your resume and Pellora will score every job against your experience automatically.")
    }

    // Matching card.
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: matching.implicitHeight + 32
        radius: 12
        color: Theme.withOpacity(Theme.bgElevated, 0.5)
        border.color: Theme.borderSubtle
        RowLayout {
            id: matching
            x: 16; y: 16
            width: parent.width - 32
            spacing: 16
            Rectangle {
                implicitWidth: 64; implicitHeight: 64
                radius: 12
                color: Theme.withOpacity(Theme.accent, 0.08)
                SymbolImage { anchors.centerIn: parent; name: "wand.and.stars"; size: 28; color: Theme.accent }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    text: qsTr("AI Matching")
                    textFormat: Text.PlainText
                    font: Theme.font(16, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Your resume is parsed once and matched against every job automatically.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }
        }
    }

    // Locked match preview.
    Rectangle {
        objectName: "onboarding.resume.preview"
        Layout.fillWidth: true
        implicitHeight: preview.implicitHeight + 28
        radius: 12
        color: Theme.withOpacity(Theme.agentAccent, 0.08)
        border.color: Theme.withOpacity(Theme.agentAccent, 0.22)
        ColumnLayout {
            id: preview
            x: 14; y: 14
            width: parent.width - 28
            spacing: 12
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                SymbolImage { name: "lock.fill"; size: 12; color: Theme.agentAccentBright }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Match score unlocks after upload")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.font(12, Font.DemiBold)
                    color: Theme.textSecondary
                }
                LockedScoreBadge {}
            }
            RowLayout {
                visible: root.hasPreviewJob
                Layout.fillWidth: true
                spacing: 12
                CompanyLogoView {
                    Layout.alignment: Qt.AlignTop
                    url: root.step.previewJob.logoUrl || ""
                    companyName: root.step.previewJob.companyName || ""
                    size: 38
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        objectName: "onboarding.resume.previewTitle"
                        Layout.fillWidth: true
                        text: root.step.previewJob.title || ""
                        textFormat: Text.PlainText
                        font: Theme.font(15, Font.Bold)
                        color: Theme.textPrimary
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Text {
                        Layout.fillWidth: true
                        text: root.step.previewJob.companyName || ""
                        textFormat: Text.PlainText
                        font: Theme.font(12, Font.DemiBold)
                        color: Theme.textSecondary
                        elide: Text.ElideRight
                    }
                    Text {
                        Layout.fillWidth: true
                        text: root.step.previewJob.displayLocation || ""
                        textFormat: Text.PlainText
                        font: Theme.font(11)
                        color: Theme.textMuted
                        elide: Text.ElideRight
                    }
                }
            }
            Text {
                visible: !root.hasPreviewJob
                Layout.fillWidth: true
                text: qsTr("Pellora will compare your resume against every new job in your inbox.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(13)
                color: Theme.textSecondary
            }
        }
    }

    // The label.
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        TextField {
            id: labelField
            objectName: "onboarding.resume.label"
            Layout.fillWidth: true
            enabled: root.uploadState !== "uploading"
            placeholderText: qsTr("Resume label (e.g. Engineering)")
            font: Theme.bodyFont
            Accessible.name: qsTr("Resume label")
            Binding on text {
                when: !labelField.activeFocus
                value: root.step.resumeLabel
                restoreMode: Binding.RestoreNone
            }
            onTextEdited: root.step.resumeLabel = text
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("Using an existing label replaces that resume across Pellora.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.captionFont
            color: Theme.textMuted
        }
    }

    // The upload zone: one look per state.
    ResumeUploadZone {
        Layout.fillWidth: true
        step: root.step
        onPickRequested: picker.open()
    }

    // The analysis after an upload.
    Rectangle {
        id: scoringStatus
        readonly property string phase: root.step.scoring.phase
        objectName: "onboarding.resume.scoringStatus"
        visible: phase !== "idle"
        Layout.fillWidth: true
        implicitHeight: scoringRow.implicitHeight + 20
        radius: 4
        color: Theme.withOpacity(Theme.bgElevated, 0.55)
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("Resume analysis")
        Accessible.description: root.step.scoring.accessibilityValue
        RowLayout {
            id: scoringRow
            x: 10; y: 10
            width: parent.width - 20
            spacing: 9
            SymbolImage {
                visible: scoringStatus.phase === "completed" || scoringStatus.phase === "failed"
                name: scoringStatus.phase === "completed" ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
                color: scoringStatus.phase === "completed" ? Theme.accent : Theme.warning
            }
            BusyIndicator {
                readonly property bool settled: scoringStatus.phase === "completed" || scoringStatus.phase === "failed"
                visible: !settled
                running: scoringStatus.visible && !settled
                implicitWidth: 16; implicitHeight: 16
            }
            Text {
                Layout.fillWidth: true
                text: root.step.scoring.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.captionFont
                color: Theme.textSecondary
            }
        }
    }

    // Privacy.
    RowLayout {
        objectName: "onboarding.resume.privacy"
        Layout.fillWidth: true
        spacing: 6
        SymbolImage { name: "lock.fill"; size: 11; color: Theme.textMuted }
        Text {
            text: qsTr("Resume uploads are used for job matching.")
            textFormat: Text.PlainText
            font: Theme.font(11)
            color: Theme.textMuted
        }
        AbstractButton {
            id: privacyLink
            objectName: "onboarding.resume.privacyLink"
            text: qsTr("Privacy Policy")
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Link
            Accessible.name: text
            onClicked: root.step.openPrivacyPolicy()
            contentItem: Text {
                text: privacyLink.text
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.underline: privacyLink.hovered || privacyLink.visualFocus
                color: Theme.accentHover
            }
            background: Item {}
        }
        Item { Layout.fillWidth: true }
    }

    // Continue, or skip.
    AbstractButton {
        id: cta
        // With a resume stored (a failed replace keeps it) the button continues with it.
        readonly property bool succeeded: root.step.holdsResume
        objectName: "onboarding.resume.continue"
        Layout.fillWidth: true
        enabled: root.uploadState !== "uploading" && !root.step.isCompleting
        focusPolicy: Qt.StrongFocus
        text: root.step.ctaTitle
        Accessible.role: Accessible.Button
        Accessible.name: text
        topPadding: 12
        bottomPadding: 12
        onClicked: root.step.advanceOnce()
        contentItem: Item {
            implicitHeight: ctaRow.implicitHeight
            Row {
                id: ctaRow
                anchors.centerIn: parent
                spacing: 8
                BusyIndicator {
                    visible: root.step.isCompleting
                    running: root.step.isCompleting
                    width: 16; height: 16
                    palette.dark: cta.succeeded ? "white" : Theme.textSecondary
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: cta.text
                    textFormat: Text.PlainText
                    font: Theme.font(14, Font.DemiBold)
                    color: cta.succeeded ? "white" : Theme.textSecondary
                    anchors.verticalCenter: parent.verticalCenter
                }
                SymbolImage {
                    visible: cta.succeeded && !root.step.isCompleting
                    name: "chevron.right"
                    size: 12
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        background: Rectangle {
            radius: 8
            border.width: cta.visualFocus ? 2 : 1
            border.color: cta.visualFocus ? Theme.keyboardFocus : cta.succeeded ? "transparent" : Theme.borderSubtle
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: cta.succeeded ? Theme.accent : Theme.bgElevated }
                GradientStop { position: 1; color: cta.succeeded ? Theme.accentHover : Theme.bgElevated }
            }
        }
    }

    component LockedScoreBadge: Rectangle {
        implicitWidth: badgeRow.implicitWidth + 18
        implicitHeight: badgeRow.implicitHeight + 10
        radius: height / 2
        color: Theme.withOpacity(Theme.agentAccent, 0.13)
        Accessible.ignored: true
        Row {
            id: badgeRow
            anchors.centerIn: parent
            spacing: 5
            // Unreadable on purpose: the score comes with the resume.
            Text {
                text: "--%"
                textFormat: Text.PlainText
                font: Theme.font(12, Font.Black)
                color: Theme.agentAccentBright
                opacity: 0.5
            }
            Text {
                text: qsTr("match")
                textFormat: Text.PlainText
                font: Theme.font(11, Font.DemiBold)
                color: Theme.agentAccentBright
            }
        }
    }
}
