import QtQuick
import Pellora
import Pellora.Core

// The detail column's pane in the assistant mode: the window's main conversation, which keeps
// the history list in the list column up to date. Loaded by address the first time the
// assistant is shown (see DetailColumn).
ChatConversationView {
    id: chatView

    // The detail column that shows this pane.
    required property DetailColumn detailColumn

    screen: detailColumn.chat
    voiceController: detailColumn.shell.jobVoiceAssistant
    voiceJobId: detailColumn.shell.activeVoiceJobId
    voiceEnabled: AppState.voiceJobAssistantEnabled
    readonly property ChatSessionsViewModel sessions: detailColumn.shell.chatSessions
    // What the history list was last told: the session id and whether a reply ran.
    property var knownSessionId: undefined
    property bool wasStreaming: false
    Connections {
        target: chatView.conversation
        function onStateChanged() { chatView.syncHistory() }
    }
    // A new session the list does not hold yet is fetched at once; when a reply ends,
    // the list is reloaded under the session, or the provisional row goes if none came.
    function syncHistory() {
        const id = conversation.sessionId
        const streaming = conversation.isStreaming
        if (id !== undefined && id !== knownSessionId && sessions.sessions.indexOfKey(id) < 0)
            sessions.reload(id)
        else if (wasStreaming && !streaming) {
            if (id !== undefined)
                sessions.reload(id)
            else
                sessions.clearOptimisticSession()
        }
        knownSessionId = id
        wasStreaming = streaming
    }
    Component.onCompleted: {
        knownSessionId = conversation.sessionId
        wasStreaming = conversation.isStreaming
    }
}
