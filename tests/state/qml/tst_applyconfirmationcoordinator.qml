import QtQuick
import QtTest
import Pellora.Core

// The card of the main window reaches the apply-confirmation prompts through this
// singleton: with no prompt on screen it shows nothing and every action is a no-op.
TestCase {
    name: "ApplyConfirmationCoordinator"

    SignalSpy {
        id: promptSpy
        target: ApplyConfirmationCoordinator
        signalName: "activePromptChanged"
    }

    function test_noPromptMeansNothingToDo() {
        compare(ApplyConfirmationCoordinator.activePrompt, undefined)
        ApplyConfirmationCoordinator.dismissActivePrompt()
        ApplyConfirmationCoordinator.navigateToActivePromptJob()
        ApplyConfirmationCoordinator.answerApplied()
        ApplyConfirmationCoordinator.answerWontApply()
        compare(ApplyConfirmationCoordinator.activePrompt, undefined)
        compare(promptSpy.count, 0)
    }
}
