import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Pellora
import Pellora.Core

// The main window's tour sheets, as the shell's sheet state says: the invitation to the new
// tour, a modal dialog that only its two buttons close, and the what's-new replay, a modal
// popup that only the tour's own Done or Close tour ends. The replay is made each time it
// opens, so it starts on its first step.
Item {
    id: sheet

    // "invitation", "whatsNew" or empty.
    property string kind
    // The store the replay reports to (the shell's).
    property QtObject appState: null
    readonly property Dialog invitation: invitationDialog
    readonly property Popup replay: replayPopup

    signal start()
    signal dismiss()
    signal replayFinished()

    Dialog {
        id: invitationDialog
        PopupFocusReturn { popup: invitationDialog }
        objectName: "mainwindow.feature-tutorial-invitation-dialog"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 0
        closePolicy: Popup.NoAutoClose
        visible: sheet.kind === "invitation"
        // Its name to a reader; the card shows it as its headline.
        title: invitationCard.title
        header: null
        background: Rectangle {
            radius: 12
            color: Theme.bgContent
            border.width: 1
            border.color: Theme.borderDefault
        }
        onOpened: invitationCard.startButton.forceActiveFocus()
        contentItem: FeatureTutorialInvitationView {
            id: invitationCard
            radius: 12
            // Escape answers "Not now", as a question's Escape does.
            Keys.onEscapePressed: sheet.dismiss()
            onStart: sheet.start()
            onDismiss: sheet.dismiss()
        }
    }

    FeatureTutorialReplayPopup {
        id: replayPopup
        objectName: "mainwindow.feature-tutorial-replay"
        appState: sheet.appState
        entrySource: "whats_new"
        visible: sheet.kind === "whatsNew"
        onReplayFinished: sheet.replayFinished()
    }
}
