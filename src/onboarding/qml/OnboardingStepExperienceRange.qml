import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The experience step: years of professional experience from a menu, a suggestion read
// from the resume, and its own Finish button.
ColumnLayout {
    id: step

    required property OnboardingWizardViewModel wizard

    spacing: 20
    // The visit this page shows, handed back when the page goes: after a quick back and forth
    // the next visit's page is already up, and this page going must not end that visit.
    property int visit: 0
    Component.onCompleted: visit = wizard.stepAppeared("experienceRange")
    OnboardingInitialFocus { target: picker }
    Component.onDestruction: wizard.stepDisappeared("experienceRange", visit)

    OnboardingStepHeader {
        title: step.wizard.isOnboardedKnownTrue ? qsTr("Confirm your professional experience")
                                                : qsTr("How many years of professional experience do you have?")
        subtitle: qsTr("Tell Pellora your experience so eligible jobs can be personalized. Jobs without stated requirements remain visible.")
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12
        Text {
            objectName: "onboarding.experience.legacyNotice"
            visible: step.wizard.showsExperienceLegacyNotice
            Layout.fillWidth: true
            text: qsTr("Your earlier experience-level choice never changed your jobs or alerts. Choose years now to turn on the reliable filter.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Theme.font(13)
            color: Theme.textSecondary
        }
        ExperienceYearsPicker {
            id: picker
            identifier: "onboarding.experience"
            Layout.fillWidth: true
            enabled: !step.wizard.experienceBusy
            selectionText: step.wizard.experienceSelectionText
            choiceTexts: step.wizard.experienceChoiceTexts()
            confirmed: step.wizard.experienceConfirmed
            onChosen: (years) => step.wizard.chooseExperience(years)
        }
        PremiumButtonStyle {
            objectName: "onboarding.experience.resumeSuggestion"
            visible: step.wizard.experienceSuggestionText.length > 0
            enabled: !step.wizard.experienceBusy
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: step.wizard.experienceSuggestionText
            onClicked: step.wizard.chooseSuggestedExperience()
            contentItem: Text {
                topPadding: 7
                bottomPadding: 7
                verticalAlignment: Text.AlignVCenter
                text: step.wizard.experienceSuggestionText
                textFormat: Text.PlainText
                font: Theme.font(13, Font.Medium)
                color: Theme.accent
            }
        }
    }
    OnboardingPrimaryButton {
        objectName: "onboarding.experience.continue"
        Layout.fillWidth: true
        fillsWidth: true
        busy: step.wizard.experienceBusy
        text: step.wizard.experienceBusy ? qsTr("Finishing...") : qsTr("Finish")
        enabled: step.wizard.experienceConfirmed && !step.wizard.experienceBusy
        onClicked: step.wizard.finishExperience()
    }
    SheetDialog {
        id: saveError
        // It takes the keys while open, so that Escape closes it and the step behind it hears
        // none of them; closed, it gives them back to what had them.
        objectName: "onboarding.experience.saveError"
        visible: step.wizard.showsExperienceSaveError
        title: qsTr("Couldn’t save experience")
        standardButtons: Dialog.Ok
        onClosed: step.wizard.dismissExperienceSaveError()
        header: ReadableText {
            heading: true
            text: qsTr("Couldn’t save experience")
            textFormat: Text.PlainText
            padding: 16
            font: Theme.titleFont
            color: Theme.textPrimary
        }
        contentItem: ReadableText {
            text: qsTr("Check your connection and try again. Your jobs will not change until this saves.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Theme.bodyFont
            color: Theme.textSecondary
        }
    }
}
