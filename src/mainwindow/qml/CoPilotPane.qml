import QtQuick
import Pellora
import Pellora.Core

// The co-pilot docked beside the detail screen. Loaded by address when the dock first opens
// (see DetailColumn).
CoPilotPanel {
    id: pane

    // The detail column that shows this pane.
    required property DetailColumn detailColumn

    // The controller's conversation, so the co-pilot's chat outlives the panel.
    screen: ChatScreen { conversation: pane.detailColumn.shell.coPilot.conversation }
    controller: detailColumn.shell.coPilot
    voiceController: detailColumn.shell.jobVoiceAssistant
    voiceJobId: detailColumn.shell.activeVoiceJobId
    voiceEnabled: AppState.voiceJobAssistantEnabled
}
