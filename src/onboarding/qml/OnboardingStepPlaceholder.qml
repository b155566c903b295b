import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// Stands in for a step another screen will draw (voice interview, favourite companies,
// the hunt preview, alerts, resume upload) until it lands: its title and the step's own
// forward control, which calls the wizard as the real step will.
ColumnLayout {
    id: step

    required property OnboardingWizardViewModel wizard
    required property string stepName

    readonly property var titles: ({
        voiceIntro: qsTr("Tell us what you’re looking for"),
        favoriteCompanies: qsTr("Pick companies you’d love to work at"),
        huntPreview: qsTr("Here’s what your hunt looks like"),
        pushPermission: qsTr("Never miss a new posting"),
        resumeUpload: qsTr("Add your resume")
    })

    spacing: 20
    Component.onCompleted: {
        wizard.stepAppeared(stepName)
    }
    OnboardingInitialFocus { target: forward }

    OnboardingStepHeader {
        title: step.titles[step.stepName] || ""
        subtitle: qsTr("You can set this up later from the app.")
    }
    OnboardingPrimaryButton {
        id: forward
        objectName: step.stepName === "resumeUpload" ? "onboarding.resume.continue"
                                                     : "onboarding." + step.stepName + ".continue"
        Layout.fillWidth: true
        fillsWidth: true
        busy: step.stepName === "resumeUpload" && step.wizard.isSaving
        enabled: !step.wizard.isSaving
        text: step.stepName === "voiceIntro" ? qsTr("Answer a few questions instead") : qsTr("Continue")
        onClicked: {
            if (step.stepName === "voiceIntro")
                step.wizard.voiceToTap()
            else if (step.stepName === "resumeUpload")
                step.wizard.advanceFromResume()
            else
                step.wizard.goForward()
        }
    }
}
