import QtQuick
import Pellora
import Pellora.Core

// The undo toast of a pending chat deletion in the main shell. Loaded by address, afresh for
// each deletion (see MainView).
ChatDeleteUndoToast {
    // The main shell that shows this toast.
    required property MainView mainView

    onUndo: mainView.shell.chatDeleteUndo.undo(mainView.shell.chatSessions, mainView.mainChat.conversation)
    onDismiss: mainView.shell.chatDeleteUndo.dismissToast()
}
