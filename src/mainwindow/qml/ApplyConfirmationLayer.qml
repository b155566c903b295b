import QtQuick
import Pellora
import Pellora.Core

// The "Ready to apply?" card above the main shell, its answers going to the shell's
// coordinator. Loaded by address while a prompt is due (see MainView).
ApplyConfirmationPromptCard {
    // The main shell that shows this card.
    required property MainView mainView

    prompt: mainView.shell.applyConfirmation.activePrompt || ({})
    onConfirm: mainView.shell.answerApplyConfirmation("applied")
    onWontApply: mainView.shell.answerApplyConfirmation("wontApply")
    onNotYet: mainView.shell.answerApplyConfirmation("notYet")
    onOpenDetails: mainView.shell.answerApplyConfirmation("openJob")
}
