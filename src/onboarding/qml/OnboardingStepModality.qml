import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The role-type step: full-time roles, internships, or both; the academic levels unfold
// while internships are chosen, below the card, which keeps the keys that chose them.
ColumnLayout {
    id: step

    required property OnboardingWizardViewModel wizard
    readonly property var levels: wizard.internshipLevelChoices()

    spacing: 20
    Component.onCompleted: {
        wizard.stepAppeared("modality")
    }
    OnboardingInitialFocus { target: fullTimeCard }

    OnboardingStepHeader {
        title: qsTr("What type of roles are you looking for?")
        subtitle: qsTr("Select all that apply. You can change this anytime.")
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12
        OnboardingChoiceCard {
            id: fullTimeCard
            objectName: "onboarding.modality.full_time"
            title: qsTr("Full-Time")
            subtitle: qsTr("Permanent roles at all experience levels")
            isSelected: step.wizard.includesFullTime
            onClicked: step.wizard.toggleFullTime()
        }
        OnboardingChoiceCard {
            objectName: "onboarding.modality.internship"
            title: qsTr("Internships")
            subtitle: qsTr("Summer and year-round internships")
            isSelected: step.wizard.includesInternships
            Accessible.description: isSelected ? qsTr("expanded") : qsTr("collapsed")
            // The keys stay on the card: Tab goes on to the levels it unfolds, and a second
            // press takes the internships back.
            onClicked: step.wizard.toggleInternships()
        }
        ColumnLayout {
            visible: step.wizard.includesInternships
            Layout.fillWidth: true
            Layout.leftMargin: 8
            spacing: 8
            opacity: visible ? 1 : 0
            Behavior on opacity { enabled: !Theme.prefersReducedMotion; NumberAnimation { duration: 200 } }
            Text {
                objectName: "onboarding.modality.internshipLevels"
                Layout.leftMargin: 4
                text: qsTr("Academic Level")
                textFormat: Text.PlainText
                font: Theme.font(12, Font.DemiBold)
                color: Theme.textMuted
                activeFocusOnTab: false
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                id: levelRows
                model: step.levels
                delegate: PremiumButtonStyle {
                    id: row
                    required property var modelData
                    objectName: "onboarding.modality.level." + modelData.raw
                    Layout.fillWidth: true
                    focusPolicy: Qt.StrongFocus
                    choice: "check"
                    chosen: step.wizard.internshipLevels.indexOf(modelData.raw) >= 0
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: modelData.title
                    onClicked: step.wizard.toggleInternshipLevel(modelData.raw)
                    contentItem: Rectangle {
                        implicitHeight: 32
                        radius: 4
                        color: row.chosen ? Theme.withOpacity(Theme.accent, 0.06) : "transparent"
                        border.width: row.visualFocus ? 2 : 0
                        border.color: Theme.keyboardFocus
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 8
                            spacing: 10
                            Text {
                                text: row.chosen ? "☑" : "☐"
                                textFormat: Text.PlainText
                                font: Theme.font(16)
                                color: row.chosen ? Theme.accent : Theme.textMuted
                            }
                            Text {
                                text: row.modelData.title
                                textFormat: Text.PlainText
                                font: Theme.font(13, Font.Medium)
                                color: Theme.textPrimary
                            }
                        }
                    }
                }
            }
        }
        Text {
            objectName: "onboarding.modality.selectionHint"
            visible: !step.wizard.includesFullTime && !step.wizard.includesInternships
            Layout.fillWidth: true
            text: qsTr("Choose at least one role type to continue.")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textMuted
        }
    }
}
