import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/LayoutChecks.js" as LayoutChecks
import "../../harness/TabWalk.js" as TabWalk

// The history column, its rows and the delete undo toast over the real history model,
// delete coordinator and conversation on the loopback backend and the manual clock.
Item {
    id: root
    width: 320
    height: 600

TestCase {
    id: test
    name: "ChatHistory"
    when: windowShown

    Component {
        id: columnComponent
        ChatHistoryColumn { width: 300; height: 560 }
    }
    Component {
        id: toastComponent
        ChatDeleteUndoToast {}
    }
    // Return on a button, as the app's windows take it.
    Component {
        id: returnKeyComponent
        PressKeys {}
    }

    function rows() {
        return [
            { id: 11, title: "Staff PM roles in Berlin", last_message_at: "2024-05-01T10:00:00Z" },
            { id: 12, title: "   " },
            { id: 13, title: "  Growth PM openings  ", last_message_at: "2024-05-01" },
            { id: 14, title: "Second day", last_message_at: "2024-05-02T10:00:00.250Z" }
        ]
    }

    function history() {
        chatWorld.reset()
        chatWorld.replySessions(rows())
        chatWorld.acceptDeletes()
        const screen = chatWorld.makeScreen()
        const sessions = chatWorld.makeSessions()
        const deleteUndo = chatWorld.makeDeleteUndo()
        const column = createTemporaryObject(columnComponent, root, {
            sessions: sessions, conversation: screen.conversation, deleteUndo: deleteUndo })
        tryCompare(column, "rowCount", 4)
        return { screen: screen, sessions: sessions, deleteUndo: deleteUndo, column: column }
    }

    // A row's delegate may be made a frame after the model has the row.
    function row(column, id) {
        let found = null
        tryVerify(() => (found = findChild(column, "chat-history-row-" + id)) !== null, 5000, "row " + id)
        return found
    }

    function test_rowsLoad_data() {
        return [
            { tag: "ordinary title", id: 11, title: "Staff PM roles in Berlin", subtitle: true },
            { tag: "blank title", id: 12, title: "Untitled chat", subtitle: false },
            { tag: "trimmed, bare day has no age", id: 13, title: "Growth PM openings", subtitle: false },
            { tag: "fractional seconds", id: 14, title: "Second day", subtitle: true }
        ]
    }
    function test_rowsLoad(data) {
        const made = history()
        const shown = row(made.column, data.id)
        verify(shown !== null)
        compare(findChild(shown, "chat-history-row-title").text, data.title)
        compare(findChild(shown, "chat-history-row-subtitle").visible, data.subtitle)
        if (data.subtitle)
            verify(/ ago$/.test(findChild(shown, "chat-history-row-subtitle").text))
        verify(!findChild(made.column, "chat-history-empty").visible)
    }

    // Rows the reload leaves alone still tell their age against the moment of drawing.
    function test_agesFollowEachRedraw_data() {
        return [
            { tag: "reload on showing again", redraw: made => {
                const asked = chatWorld.requestCount("GET", "/api/chat/sessions")
                made.column.visible = false
                made.column.visible = true
                tryVerify(() => chatWorld.requestCount("GET", "/api/chat/sessions") === asked + 1)
                tryVerify(() => !made.sessions.isLoading)
            } },
            { tag: "open chat changes", redraw: made => chatWorld.setState(made.screen, { sessionId: 21, items: [] }) }
        ]
    }
    function test_agesFollowEachRedraw(data) {
        chatWorld.reset()
        chatWorld.replySessions([{ id: 21, title: "Kept row", last_message_at: chatWorld.isoFromNow(-300) }])
        const screen = chatWorld.makeScreen()
        const sessions = chatWorld.makeSessions()
        const column = createTemporaryObject(columnComponent, root, {
            sessions: sessions, conversation: screen.conversation, deleteUndo: chatWorld.makeDeleteUndo() })
        chatWorld.useManualClock(column.moment)
        const subtitle = findChild(row(column, 21), "chat-history-row-subtitle")
        tryCompare(subtitle, "text", "5 min. ago")
        tryVerify(() => !sessions.isLoading)

        chatWorld.advanceClock(2 * 3600)
        compare(subtitle.text, "5 min. ago")
        data.redraw({ column: column, sessions: sessions, screen: screen })
        tryCompare(subtitle, "text", "2 hr. ago")
    }

    function test_emptyAnswerShowsEmptyState() {
        chatWorld.reset()
        chatWorld.replySessions([])
        const screen = chatWorld.makeScreen()
        const column = createTemporaryObject(columnComponent, root, {
            sessions: chatWorld.makeSessions(), conversation: screen.conversation,
            deleteUndo: chatWorld.makeDeleteUndo() })
        tryVerify(() => findChild(column, "chat-history-empty").visible)
        verify(!findChild(column, "chat-history-loading").visible)
    }

    // Tab reaches New chat, the chats as one stop ringed at the open one, and that chat's
    // delete button alone, each in view; Space on it asks to delete that chat.
    function test_tabWalk() {
        const made = history()
        chatWorld.setState(made.screen, { sessionId: 12, items: [] })
        const list = findChild(made.column, "chat-history-list")
        const stops = TabWalk.verifyWalk(this, made.column, null, { lists: [list] })
        const names = TabWalk.names(stops)
        compare(names.filter(name => name === "chat-history-new-chat" || name === "chat-history-row-12"
                                     || name === "chat-history-row-delete"),
                ["chat-history-new-chat", "chat-history-row-12", "chat-history-row-delete"])
        verify(row(made.column, 12).showsKeyRing || !list.activeFocus)
        const remove = findChild(row(made.column, 12), "chat-history-row-delete")
        remove.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        tryCompare(made.column, "rowCount", 3)
    }

    function test_deleteShowsOnHoverOrWhenActive() {
        const made = history()
        const plain = row(made.column, 11)
        verify(!findChild(plain, "chat-history-row-delete").visible)
        mouseMove(plain, 40, 10)
        tryVerify(() => findChild(plain, "chat-history-row-delete").visible)
        chatWorld.setState(made.screen, { sessionId: 12, items: [] })
        const active = row(made.column, 12)
        verify(active.isActive)
        verify(findChild(active, "chat-history-row-delete").visible)
    }

    function test_deleteThenUndoRestoresTheRow() {
        const made = history()
        const target = row(made.column, 13)
        mouseMove(target, 40, 10)
        const button = findChild(target, "chat-history-row-delete")
        tryVerify(() => button.visible)
        mouseClick(button)
        tryCompare(made.column, "rowCount", 3)
        verify(made.deleteUndo.isActive)
        compare(made.sessions.sessions.indexOfKey(13), -1)

        const toast = createTemporaryObject(toastComponent, root)
        toast.undo.connect(() => made.deleteUndo.undo(made.sessions, made.screen.conversation))
        mouseClick(findChild(toast, "chat-delete-undo"))
        compare(made.column.rowCount, 4)
        compare(made.sessions.sessions.indexOfKey(13), 2)
        verify(!made.deleteUndo.isActive)
        chatWorld.advanceClock(6)
        wait(50)
        compare(chatWorld.requestCount("DELETE", "/api/chat/sessions/"), 0)
    }

    // The first click of a double-click on a trash icon deletes its row; the second, which
    // lands where the next row's trash icon slides in, deletes nothing and sends nothing.
    function test_doubleClickOnTrashDeletesOneRow() {
        const made = history()
        chatWorld.useManualClock(made.column.deleteGuard)
        const first = row(made.column, 11)
        mouseMove(first, 40, 10)
        const button = findChild(first, "chat-history-row-delete")
        tryVerify(() => button.visible)
        mouseDoubleClickSequence(button)
        tryCompare(made.column, "rowCount", 3)
        compare(made.sessions.sessions.indexOfKey(11), -1)
        compare(made.sessions.sessions.indexOfKey(12), 0)
        verify(made.deleteUndo.isActive)
        compare(chatWorld.requestCount("DELETE", "/api/chat/sessions/"), 0)

        // A click once the double-click interval is over deletes again.
        chatWorld.advanceClock(Qt.styleHints.mouseDoubleClickInterval / 1000 + 0.001)
        const next = row(made.column, 12)
        mouseMove(next, 40, 10)
        const nextButton = findChild(next, "chat-history-row-delete")
        tryVerify(() => nextButton.visible)
        mouseClick(nextButton)
        tryCompare(made.column, "rowCount", 2)
        // The second deletion sends the first at once.
        tryVerify(() => chatWorld.requestCount("DELETE", "/api/chat/sessions/11") === 1)
    }

    function test_dismissedDeleteIsStillSent() {
        const made = history()
        made.deleteUndo.requestDelete(11, made.sessions, made.screen.conversation)
        const toast = createTemporaryObject(toastComponent, root)
        toast.dismiss.connect(() => made.deleteUndo.dismissToast())
        mouseClick(findChild(toast, "chat-delete-dismiss"))
        verify(!made.deleteUndo.isActive)
        chatWorld.advanceClock(5)
        verify(chatWorld.waitForRequests(chatWorld.totalRequests() + 1))
        compare(chatWorld.requestCount("DELETE", "/api/chat/sessions/11"), 1)
    }

    // The toast by the keys: Tab reaches Undo and then the close button, each named and
    // showing its ring, and Space or Return presses the one with the keys, and only it.
    function test_toastByTheKeys_data() {
        return [
            { tag: "Undo, Space", button: "chat-delete-undo", key: Qt.Key_Space, undos: 1, dismissals: 0 },
            { tag: "Undo, Return", button: "chat-delete-undo", key: Qt.Key_Return, undos: 1, dismissals: 0 },
            { tag: "close, Space", button: "chat-delete-dismiss", key: Qt.Key_Space, undos: 0, dismissals: 1 },
            { tag: "close, Return", button: "chat-delete-dismiss", key: Qt.Key_Return, undos: 0, dismissals: 1 }
        ]
    }
    function test_toastByTheKeys(data) {
        chatWorld.reset()
        createTemporaryObject(returnKeyComponent, root, { window: root.Window.window })
        const toast = createTemporaryObject(toastComponent, root, { x: 20, y: 20 })
        let undos = 0
        let dismissals = 0
        toast.undo.connect(() => ++undos)
        toast.dismiss.connect(() => ++dismissals)
        waitForItemPolished(toast)
        const stops = TabWalk.verifyWalk(this, toast, null)
        compare(TabWalk.names(stops), ["chat-delete-undo", "chat-delete-dismiss"])
        for (const stop of stops) {
            verify(stop.item.Accessible.name.length > 0, TabWalk.describe(stop.item) + " is named")
        }
        findChild(toast, data.button).forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(undos, data.undos)
        compare(dismissals, data.dismissals)
    }

    function test_ringEmptiesOverTheWindow_data() {
        return [
            { tag: "0 s", seconds: 0, progress: 1 },
            { tag: "2.5 s", seconds: 2.5, progress: 0.5 },
            { tag: "5 s", seconds: 5, progress: 0 }
        ]
    }
    function test_ringEmptiesOverTheWindow(data) {
        chatWorld.reset()
        const toast = createTemporaryObject(toastComponent, root)
        chatWorld.useManualClock(toast.countdown)
        toast.countdown.start()
        chatWorld.advanceClock(data.seconds)
        toast.countdown.tick()
        compare(toast.ringProgress, data.progress)
        compare(toast.countdown.running, data.progress > 0)
    }

    // At the narrowest the divider leaves the column (240; the smallest window gives it 272:
    // tst_smallestwindow), a hostile title is cut at two lines inside its row, and the
    // delete button of the row under the pointer stays inside it, the titles drawn as text.
    function test_hostileTitlesStayInsideTheNarrowestColumn_data() {
        return [
            { tag: "a word of 300 letters", text: "W".repeat(300) },
            { tag: "many lines", text: "First line\nSecond line\nThird line\nFourth line" },
            { tag: "markup", text: "<b>Visa PM roles</b> <a href='https://evil.example/'>more</a> &lt;i&gt;R&amp;D&lt;/i&gt;" }
        ]
    }
    function test_hostileTitlesStayInsideTheNarrowestColumn(data) {
        chatWorld.reset()
        chatWorld.replySessions([{ id: 31, title: data.text, last_message_at: chatWorld.isoFromNow(-300) },
                                 { id: 32, title: data.text, last_message_at: chatWorld.isoFromNow(-600) }])
        const screen = chatWorld.makeScreen()
        const column = createTemporaryObject(columnComponent, root, {
            width: 240, sessions: chatWorld.makeSessions(), conversation: screen.conversation,
            deleteUndo: chatWorld.makeDeleteUndo() })
        const rows = [row(column, 31), row(column, 32)]
        mouseMove(rows[1], 40, 10)
        const remove = findChild(rows[1], "chat-history-row-delete")
        tryVerify(() => remove.visible)
        waitForItemPolished(rows[1])
        const edges = ["left", "right", "top", "bottom"]
        for (const shown of rows)
            compare(LayoutChecks.pastEdges(shown, shown, edges), [], shown.objectName)
        verify(LayoutChecks.laidOutApart(rows, column), LayoutChecks.describe(rows, column))
        compare(LayoutChecks.pastEdges(remove, rows[1], edges), [])
        compare(LayoutChecks.pastRightEdge(column, column), [])
        compare(LayoutChecks.markupShown(column), [])
    }
}
}
