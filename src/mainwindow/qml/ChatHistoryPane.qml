import QtQuick
import Pellora
import Pellora.Core

// The list column's pane in the assistant mode: the stored chats of the window's main
// conversation. Loaded by address the first time the assistant is shown (see ContentColumn).
ChatHistoryColumn {
    // The list column that shows this pane.
    required property ContentColumn listColumn

    sessions: listColumn.shell.chatSessions
    conversation: listColumn.chat.conversation
    deleteUndo: listColumn.shell.chatDeleteUndo
    onScreen: listColumn.visible && listColumn.sidebar.mode === "pellora"
}
