import QtQuick
import Pellora
import Pellora.Core

// The feature-tour sheets of the main shell, their buttons going to the shell's model.
// Loaded by address the first time a sheet is shown (see MainView).
FeatureTutorialSheetView {
    // The main shell that shows this sheet.
    required property MainView mainView

    kind: mainView.shell.featureTutorialSheet
    appState: mainView.shell.appState
    onStart: mainView.shell.startFeatureTour()
    onDismiss: mainView.shell.dismissFeatureTutorialInvitation()
    onReplayFinished: mainView.shell.finishFeatureTourReplay()
}
