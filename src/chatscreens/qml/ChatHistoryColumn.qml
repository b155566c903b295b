import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The list column of the assistant: the stored chats in the server's order, a spinner
// while the first load runs, or an empty state. It keeps nothing of its own: rows come
// from the history model, the open chat from the conversation, and every click is a call
// into them or into the delete coordinator.
Rectangle {
    id: column

    required property ChatSessionsViewModel sessions
    required property ChatConversation conversation
    required property ChatSessionDeleteUndoCoordinator deleteUndo
    // The list is loaded each time the column comes on screen, never on a timer.
    property bool onScreen: visible
    readonly property int rowCount: sessions.sessions.count
    readonly property var activeSessionId: conversation ? conversation.sessionId : undefined
    // What the rows tell their ages against: read again whenever the column is drawn anew,
    // so rows the reload left alone do not keep the age they were first drawn with.
    readonly property ChatHistoryMoment moment: ChatHistoryMoment {}
    // The second click of a double-click on a trash icon lands on whatever is under the
    // pointer by then, often the next row's trash icon: it deletes nothing.
    readonly property ChatDeletePressGuard deleteGuard: ChatDeletePressGuard {}

    function load() {
        column.moment.refresh()
        column.sessions.reload(column.activeSessionId === undefined ? null : column.activeSessionId)
    }
    function redraw() {
        if (column.onScreen)
            column.moment.refresh()
    }
    function requestDelete(id) {
        if (!column.deleteGuard.admit())
            return
        // The keys on the deleted chat's row (its delete button) would go with the row, and
        // the list with its last row: they move to New chat, which stays.
        if (list.activeFocus)
            newChatButton.forceActiveFocus(Qt.OtherFocusReason)
        column.deleteUndo.requestDelete(id, column.sessions, column.conversation)
    }
    function newChat() {
        column.sessions.resetSelection()
        column.sessions.clearOptimisticSession()
        column.conversation.clear()
    }

    objectName: "chat-history-column"
    color: Theme.bgContent
    onOnScreenChanged: if (onScreen) load()
    Component.onCompleted: if (onScreen) load()

    Connections {
        target: column.sessions
        function onIsLoadingChanged() { column.redraw() }
    }
    Connections {
        target: column.sessions.sessions
        function onRowsInserted() { column.redraw() }
        function onRowsRemoved() { column.redraw() }
        function onRowsMoved() { column.redraw() }
        function onModelReset() { column.redraw() }
        function onDataChanged() { column.redraw() }
    }
    Connections {
        target: column.conversation
        function onStateChanged() { column.redraw() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            Text {
                Layout.fillWidth: true
                text: qsTr("Chat history")
                textFormat: Text.PlainText
                font: Theme.font(13, Font.DemiBold)
                color: Theme.textPrimary
            }
            PlainButton {
                id: newChatButton
                objectName: "chat-history-new-chat"
                implicitWidth: newChatRow.implicitWidth
                implicitHeight: newChatRow.implicitHeight
                text: qsTr("New chat")
                ring.anchors.margins: -4
                ring.radius: 6
                onClicked: column.newChat()
                Row {
                    id: newChatRow
                    spacing: 4
                    SymbolImage { name: "square.and.pencil"; size: 12; color: Theme.agentAccent }
                    Text {
                        text: qsTr("New chat")
                        textFormat: Text.PlainText
                        font: Theme.font(12, Font.Medium)
                        color: Theme.agentAccent
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "chat-history-loading"
                anchors.centerIn: parent
                implicitWidth: 20
                implicitHeight: 20
                visible: column.sessions.isLoading && column.rowCount === 0
                running: visible
            }
            ColumnLayout {
                objectName: "chat-history-empty"
                anchors.fill: parent
                anchors.margins: 24
                visible: !column.sessions.isLoading && column.rowCount === 0
                spacing: 8
                Item { Layout.fillHeight: true }
                SymbolImage {
                    Layout.alignment: Qt.AlignHCenter
                    name: "bubble.left.and.bubble.right"
                    size: 18
                    color: Theme.textMuted
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("No saved chats yet")
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Your conversations with pellora show up here.")
                    textFormat: Text.PlainText
                    font: Theme.font(11)
                    color: Theme.textMuted
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
                Item { Layout.fillHeight: true }
            }
            ListView {
                id: list
                objectName: "chat-history-list"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                topMargin: 8
                bottomMargin: 8
                visible: column.rowCount > 0
                clip: true
                spacing: 2
                model: column.sessions.sessions
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                // The chats are one Tab stop, the open one (the first while none is), where the
                // keys stand and a reader hears them; Up and Down open the chat beside it.
                // After the list comes the open chat's delete button alone.
                activeFocusOnTab: false
                keyNavigationEnabled: false
                currentIndex: -1
                function openBeside(step) {
                    const rows = column.sessions.sessions
                    let at = -1
                    for (let i = 0; i < rows.count && at < 0; ++i) {
                        if (rows.get(i).id === column.activeSessionId)
                            at = i
                    }
                    const next = at < 0 ? 0 : Math.max(0, Math.min(rows.count - 1, at + step))
                    if (next >= rows.count || rows.get(next).isProvisional)
                        return
                    column.sessions.openSession(rows.get(next).id, column.conversation)
                    positionViewAtIndex(next, ListView.Contain)
                }
                Keys.onUpPressed: openBeside(-1)
                Keys.onDownPressed: openBeside(1)
                delegate: ChatHistoryRowView {
                    required property var rowData
                    required property int index
                    readonly property bool provisional: rowData.isProvisional
                    width: ListView.view.width
                    session: rowData
                    now: column.moment.now
                    isActive: provisional || (column.activeSessionId !== undefined
                                              && column.activeSessionId === rowData.id)
                    showsDelete: !provisional
                    readonly property bool isKeyRow: isActive || (index === 0 && column.activeSessionId === undefined)
                    activeFocusOnTab: isKeyRow
                    focus: isKeyRow
                    showsKeyRing: activeFocus
                    onSelect: if (!provisional) column.sessions.openSession(rowData.id, column.conversation)
                    onRemove: if (!provisional) column.requestDelete(rowData.id)
                }
            }
        }
    }
}
