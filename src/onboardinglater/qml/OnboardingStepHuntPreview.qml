import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The hunt preview step: what was chosen, then the newest matches and the newest jobs of
// the chosen companies (placeholders while they load), and the step's own Continue.
ColumnLayout {
    id: step

    required property HuntPreviewViewModel preview

    spacing: 20
    // The visit this page shows, handed back when the page goes: after a quick back and forth
    // the next visit's page is already up, and this page going must not end that visit.
    property int visit: 0
    Component.onCompleted: visit = preview.appear()
    Component.onDestruction: preview.disappear(visit)
    OnboardingInitialFocus { target: continueButton }

    OnboardingStepHeader {
        title: qsTr("Your job hunt is ready")
        subtitle: qsTr("Here is the first pass Pellora will keep fresh for you.")
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 10
        FlowLayout {
            objectName: "hunt-preview.preferences"
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: step.preview.preferenceChips
                PreviewChip {
                    required property var modelData
                    icon: modelData.icon
                    text: modelData.text
                }
            }
        }
        FlowLayout {
            objectName: "hunt-preview.companies"
            visible: step.preview.companyChips.length > 0 || step.preview.dreamNameChips.length > 0
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: step.preview.companyChips
                Rectangle {
                    required property var modelData
                    objectName: "preview-company." + modelData.id
                    implicitWidth: companyRow.implicitWidth + 18
                    implicitHeight: companyRow.implicitHeight + 10
                    radius: height / 2
                    color: Theme.withOpacity(Theme.warning, 0.08)
                    border.color: Theme.withOpacity(Theme.warning, 0.25)
                    Row {
                        id: companyRow
                        anchors.centerIn: parent
                        spacing: 7
                        CompanyLogoView {
                            url: modelData.logoUrl
                            fallbackURL: modelData.fallbackLogoUrl
                            companyName: modelData.name
                            size: 18
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            width: Math.min(implicitWidth, 220)
                            text: modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.font(12, Font.DemiBold)
                            color: Theme.textPrimary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
            Repeater {
                model: step.preview.dreamNameChips
                PreviewChip {
                    required property string modelData
                    icon: "star.fill"
                    text: modelData
                }
            }
        }
    }

    ColumnLayout {
        objectName: "hunt-preview.content"
        Layout.fillWidth: true
        spacing: 16

        RowLayout {
            objectName: "hunt-preview.loading"
            visible: step.preview.isLoading
            spacing: 8
            BusyIndicator {
                running: step.preview.isLoading && step.visible
                implicitWidth: 16
                implicitHeight: 16
                palette.dark: Theme.accent
            }
            Text {
                text: qsTr("Building your preview")
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
            }
        }

        Rectangle {
            objectName: "hunt-preview.error"
            visible: !step.preview.isLoading && step.preview.errorMessage.length > 0
            Layout.fillWidth: true
            implicitHeight: errorRow.implicitHeight + 20
            radius: 8
            color: Theme.withOpacity(Theme.warning, 0.08)
            RowLayout {
                id: errorRow
                anchors.fill: parent
                anchors.margins: 10
                spacing: 8
                SymbolImage { name: "exclamationmark.triangle.fill"; size: 12; color: Theme.warning }
                Text {
                    Layout.fillWidth: true
                    text: step.preview.errorMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Theme.captionFont
                    color: Theme.warning
                }
            }
        }

        PreviewLane {
            objectName: "hunt-preview.top"
            laneId: "top"
            Layout.fillWidth: true
            title: qsTr("Top matches")
            subtitle: step.preview.topMatchesSubtitle
            jobs: step.preview.topJobs
            loading: step.preview.isLoading
        }
        PreviewLane {
            objectName: "hunt-preview.favorites"
            laneId: "favorites"
            Layout.fillWidth: true
            title: qsTr("From your companies")
            subtitle: step.preview.favoriteMatchesSubtitle
            jobs: step.preview.favoriteJobs
            loading: step.preview.isLoading
        }
    }

    OnboardingPrimaryButton {
        id: continueButton
        objectName: "onboarding.hunt-preview.continue"
        Layout.fillWidth: true
        fillsWidth: true
        showsChevron: true
        text: qsTr("Continue")
        onClicked: step.preview.continueToNext()
    }
}
