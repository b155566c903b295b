import QtQuick
import Pellora
import Pellora.Core

// The feature-tour sheet of the main shell, its buttons going to the shell's model. Loaded
// by address the first time the sheet is shown (see MainView).
FeatureTutorialSheetView {
    // The main shell that shows this sheet.
    required property MainView mainView

    kind: mainView.shell.featureTutorialSheet
    onStart: mainView.shell.startFeatureTour()
    onDismiss: mainView.shell.dismissFeatureTutorialInvitation()
    onReplayFinished: mainView.shell.finishFeatureTourReplay()
}
