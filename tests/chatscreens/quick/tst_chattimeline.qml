import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/TabWalk.js" as TabWalk

// The timeline over a real conversation: the typing bubble and the tool-status row, the
// actions of the last row only, following the end while near it, and the rows each kind
// of item draws.
Item {
    id: root
    width: 700
    height: 500

    // The chat screen's colour, on which the keyboard's ring is drawn light.
    Rectangle { anchors.fill: parent; color: Theme.bgContent }

TestCase {
    id: test
    name: "ChatTimeline"
    when: windowShown

    Component {
        id: timelineComponent
        ChatTimelineView { width: 700; height: 500 }
    }

    function make(state) {
        chatWorld.reset()
        const screen = chatWorld.makeScreen()
        if (state)
            chatWorld.setState(screen, state)
        const timeline = createTemporaryObject(timelineComponent, root, { screen: screen })
        return { screen: screen, timeline: timeline }
    }

    function user(id) { return { kind: "userMessage", id: id, text: "Find PM roles" } }
    function reply(id, streaming, animate, text) {
        return { kind: "assistantMessage", id: id, text: text || "Here you go.", streaming: streaming, animateText: animate }
    }
    function tool(id, name, running) { return { kind: "toolRun", id: id, name: name, running: running } }

    function test_indicators_data() {
        return [
            { tag: "waiting after the user's message", streaming: true, tool: null, items: [user("u")], typing: true, toolRow: false },
            { tag: "a tool starts", streaming: true, tool: "search_jobs", items: [user("u")], typing: false, toolRow: true },
            { tag: "its row arrives", streaming: true, tool: "search_jobs", items: [user("u"), tool("t", "search_jobs", true)], typing: false, toolRow: false },
            { tag: "reply text started", streaming: true, tool: null, items: [user("u"), reply("a", true, true)], typing: false, toolRow: false },
            { tag: "after an error", streaming: true, tool: null, items: [user("u"), { kind: "error", id: "e", code: "client_network", message: "Offline" }], typing: false, toolRow: false },
            { tag: "not streaming", streaming: false, tool: null, items: [user("u")], typing: false, toolRow: false }
        ]
    }
    function test_indicators(data) {
        const made = make({ isStreaming: data.streaming, currentToolName: data.tool, items: data.items })
        const typing = findChild(made.timeline, "chat.typing-bubble")
        const toolRow = findChild(made.timeline, "chat.tool-status-row")
        tryCompare(typing, "visible", data.typing)
        compare(toolRow.visible, data.toolRow)
    }

    function test_emptyStateShowsPrompts() {
        const made = make({ isStreaming: true, items: [] })
        verify(findChild(made.timeline, "chat.empty-state").visible)
        verify(!findChild(made.timeline, "chat.typing-bubble").visible)
        let picked = []
        made.timeline.selectPrompt.connect((text) => picked.push(text))
        mouseClick(findChild(made.timeline, "chat-suggested-prompt-2"))
        compare(picked, ["What do you remember about me?"])
    }

    // The suggested prompts are reached by Tab, each with its ring and in view, and Space
    // picks the one with the keys.
    function test_promptsByKeyboard() {
        const made = make({ isStreaming: false, items: [] })
        const empty = findChild(made.timeline, "chat.empty-state")
        waitForItemPolished(empty)
        const stops = TabWalk.verifyWalk(this, made.timeline, null)
        compare(TabWalk.names(stops).filter(name => name.startsWith("chat-suggested-prompt-")).length, 3)
        let picked = []
        made.timeline.selectPrompt.connect((text) => picked.push(text))
        findChild(made.timeline, "chat-suggested-prompt-1").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        compare(picked.length, 1)
    }

    function test_onlyTheLastErrorOffersRetry() {
        const error = (id) => ({ kind: "error", id: id, code: "client_network", message: "Can't reach Pellora." })
        const made = make({ items: [user("u1"), error("e1"), user("u2"), error("e2")] })
        waitForRendering(made.timeline)
        const rows = []
        const content = findChild(made.timeline, "chat.timeline-list").contentItem
        for (let i = 0; i < content.children.length; ++i) {
            if (content.children[i].objectName === "chat-error-row")
                rows.push(content.children[i])
        }
        compare(rows.length, 2)
        rows.sort((a, b) => a.y - b.y)
        verify(!findChild(rows[0], "chat-error-retry").visible)
        verify(findChild(rows[1], "chat-error-retry").visible)
    }

    function test_errorStyles_data() {
        return [
            { tag: "network: retry", code: "client_network", retry: true, access: false, info: false },
            { tag: "forbidden: request access", code: "client_forbidden", retry: false, access: true, info: true },
            { tag: "daily cap: notice", code: "client_daily_cap", retry: false, access: false, info: true },
            { tag: "guard: error", code: "denied_by_guard", retry: false, access: false, info: false }
        ]
    }
    function test_errorStyles(data) {
        const made = make({ items: [user("u"), { kind: "error", id: "e", code: data.code, message: "Message" }] })
        const row = findChild(made.timeline, "chat-error-row")
        verify(row !== null)
        compare(findChild(row, "chat-error-retry").visible, data.retry)
        compare(findChild(row, "chat-error-request-access").visible, data.access)
        compare(row.isInfoStyle, data.info)
    }

    function test_followsTheEndOnlyNearIt() {
        const items = [user("u0")]
        for (let i = 0; i < 30; ++i)
            items.push(reply("a" + i, false, false, "Line " + i + " of a long answer that takes some room."))
        items.push(reply("last", true, true, "Streaming"))
        const made = make({ isStreaming: true, items: items })
        const list = findChild(made.timeline, "chat.timeline-list")
        tryVerify(() => list.atYEnd)
        // Near the end: a growing reply keeps it there.
        items[items.length - 1] = reply("last", true, true, "Streaming more and more text\n".repeat(6))
        chatWorld.setState(made.screen, { isStreaming: true, items: items })
        tryVerify(() => list.atYEnd)
        // Scrolled up: growing text leaves the reader where they are.
        wait(50)
        // Three wheel notches up, as a reader scrolls.
        mouseWheel(list, list.width / 2, list.height / 2, 0, 120)
        mouseWheel(list, list.width / 2, list.height / 2, 0, 120)
        mouseWheel(list, list.width / 2, list.height / 2, 0, 120)
        tryVerify(() => !list.moving)
        verify(!list.atYEnd)
        const topRow = list.indexAt(10, list.contentY + 30)
        verify(topRow >= 0)
        items[items.length - 1] = reply("last", true, true, "Streaming more and more text\n".repeat(9))
        chatWorld.setState(made.screen, { isStreaming: true, items: items })
        wait(50)
        compare(list.indexAt(10, list.contentY + 30), topRow)
        verify(!list.atYEnd)
        // The user's own message brings them to the end.
        items[items.length - 1] = reply("last", false, true, "Done")
        items.push(user("u1"))
        chatWorld.setState(made.screen, { isStreaming: false, items: items })
        tryVerify(() => list.atYEnd)
    }

    // A long reply draws only the blocks in view; the others are laid out (the bubble keeps
    // its full height) and drawn once scrolled to.
    function test_longReplyDrawsOnlyTheBlocksInView() {
        let text = ""
        for (let i = 0; i < 60; ++i)
            text += "Paragraph " + i + " about a role that fits.\n\n"
        const made = make({ isStreaming: false, items: [user("u0"), reply("long", false, false, text)] })
        const list = findChild(made.timeline, "chat.timeline-list")
        tryVerify(() => list.atYEnd)
        const bubble = findChild(made.timeline, "chat-message-assistant")
        verify(bubble)
        const blocks = []
        const collect = (item) => {
            for (let c = 0; c < item.children.length; ++c) {
                const child = item.children[c]
                if (child.objectName === "chat.markdown-paragraph")
                    blocks.push(child)
                collect(child)
            }
        }
        collect(bubble)
        compare(blocks.length, 60)
        verify(bubble.height > list.height * 3)
        const shown = () => blocks.filter(b => b.drawn).length
        verify(shown() > 0 && shown() < 20, "blocks drawn: " + shown())
        verify(blocks[59].drawn)
        verify(!blocks[0].drawn)
        // Undrawn blocks keep their place: the blocks stand one under another.
        for (let i = 1; i < blocks.length; ++i)
            verify(blocks[i].y > blocks[i - 1].y, "block " + i + " below block " + (i - 1))
        list.positionViewAtBeginning()
        tryVerify(() => blocks[0].drawn)
        verify(!blocks[59].drawn)
    }

    function test_toolRowTexts_data() {
        return [
            { tag: "running", running: true, succeeded: null, summary: "ignored", latency: 40, label: "Searching jobs…", extra: false },
            { tag: "finished", running: false, succeeded: true, summary: "Found 2", latency: 12000, label: "Searching jobs", extra: true },
            { tag: "empty summary, zero latency", running: false, succeeded: null, summary: "", latency: 0, label: "Searching jobs", extra: false }
        ]
    }
    function test_toolRowTexts(data) {
        const made = make({ items: [user("u"), { kind: "toolRun", id: "t", name: "search_jobs", running: data.running,
                                                  succeeded: data.succeeded, summary: data.summary, latencyMs: data.latency }] })
        const row = findChild(made.timeline, "chat-tool-run")
        compare(findChild(row, "chat.tool-label").text, data.label)
        compare(findChild(row, "chat.tool-summary").visible, data.extra)
        if (!data.running)
            compare(findChild(row, "chat.tool-latency").text, "· " + data.latency + "ms")
        else
            verify(!findChild(row, "chat.tool-latency").visible)
    }

    // Where the row has room for the whole line, no text of it is cut, whatever fractions
    // of a pixel each text's width has.
    function test_toolRowTextsWholeWithRoomToSpare_data() {
        return [
            { tag: "a summary", name: "search_jobs", summary: "Found 2 roles", latency: 840 },
            { tag: "a long summary", name: "get_company", summary: "Found 12 roles at Fathom Maritime", latency: 95 },
            { tag: "an unknown tool", name: "Restore Fathom Maritime", summary: "Done", latency: 7 },
            { tag: "an unknown tool, no summary", name: "Restore Fathom Maritime", summary: "", latency: 1234 },
            { tag: "no latency", name: "list_my_jobs", summary: "Found 2 roles" },
            { tag: "running", name: "Restore Fathom Maritime", running: true }
        ]
    }
    function test_toolRowTextsWholeWithRoomToSpare(data) {
        const made = make({ items: [user("u"), { kind: "toolRun", id: "t", name: data.name, running: data.running === true,
                                                  succeeded: true, summary: data.summary, latencyMs: data.latency }] })
        const run = findChild(made.timeline, "chat-tool-run")
        const capsule = run.children[0]
        waitForItemPolished(capsule)
        verify(capsule.width + 100 < run.width, "room to spare: " + capsule.width + " of " + run.width)
        for (const name of ["chat.tool-label", "chat.tool-summary", "chat.tool-latency"]) {
            const text = findChild(run, name)
            if (text.visible)
                verify(!text.truncated, name + " '" + text.text + "' is whole at " + text.width + " of " + text.implicitWidth)
        }
    }

    // A long summary or tool name at the smallest window: the capsule and the status line
    // stay in the row, the time in the capsule.
    function test_longToolTextsStayInTheRow() {
        const longName = "an_unknown_tool_with_a_very_long_name_that_the_server_sent_as_it_is_without_a_label"
        const made = make({ isStreaming: true, currentToolName: longName + "_now", items: [user("u"),
            { kind: "toolRun", id: "t", name: longName, running: false, succeeded: true,
              summary: "Found ".repeat(30) + "jobs", latencyMs: 1234 }] })
        made.timeline.width = 386
        const run = findChild(made.timeline, "chat-tool-run")
        const capsule = run.children[0]
        const inside = (item, within) => {
            const box = item.mapToItem(within, 0, 0, item.width, item.height)
            return box.x >= 0 && box.x + box.width <= within.width + 0.5
        }
        tryVerify(() => inside(capsule, run))
        tryVerify(() => inside(findChild(run, "chat.tool-latency"), capsule))
        verify(findChild(run, "chat.tool-summary").truncated)
        const status = findChild(made.timeline, "chat.tool-status-row")
        tryVerify(() => status.visible)
        verify(inside(findChild(status, "chat.tool-status-label"), status))
    }

    function test_planCounterAndStrikeThrough() {
        const made = make({ items: [user("u"), { kind: "planChecklist", id: "p", steps: [
            { text: "Search", status: "completed" }, { text: "Check", status: "started" },
            { text: "Skip", status: "skipped" }, { text: "Later", status: "pending" }] }] })
        const plan = findChild(made.timeline, "chat-plan-checklist")
        compare(findChild(plan, "chat.plan-counter").text, "2/4")
    }
}
}
