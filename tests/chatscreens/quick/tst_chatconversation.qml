import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/KeyboardChecks.js" as KeyboardChecks

// The full-window chat over a real conversation and the loopback agent: a prompt streams a
// reply with tool rows, a plan and cards; the copy button; links in replies; New chat.
Item {
    id: root
    width: 900
    height: 700

// As in the app's windows: Return presses the focused button.
PressKeys { window: root.Window.window }

TestCase {
    id: test
    name: "ChatConversation"
    when: windowShown

    SignalSpy { id: copies; signalName: "copiedIdsChanged" }

    Component {
        id: viewComponent
        ChatConversationView { width: 900; height: 700 }
    }

    function frames() {
        return [
            { event: "meta", data: { session_id: 41, is_new_session: true } },
            { event: "plan", data: { steps: ["Search roles", "Check sponsorship"] } },
            { event: "tool_start", data: { tool_id: "t1", name: "search_jobs" } },
            { event: "tool_end", data: { tool_id: "t1", name: "search_jobs", ok: true, summary: "Found 1", latency_ms: 420 } },
            { event: "delta", data: { text: "Here is " } },
            { event: "delta", data: { text: "one role." } },
            { event: "job_card", data: { job_id: 90412, title: "Senior PM", company: "Northwind Labs", job_url: "https://jobs.example.com/1" } },
            { event: "company_card", data: { company_id: 3120, name: "Northwind Labs", industry: "Developer tools" } },
            { event: "done", data: {} }
        ]
    }

    function make() {
        chatWorld.reset()
        const screen = chatWorld.makeScreen()
        const view = createTemporaryObject(viewComponent, root, { screen: screen })
        return { screen: screen, view: view }
    }

    function test_promptStreamsAReply() {
        const made = make()
        made.screen.sessions = chatWorld.makeSessions()
        chatWorld.replyStream(frames(), 5)
        verify(!findChild(made.view, "chat-new-chat").visible)
        // A picked prompt is sent as if typed, and heads the history as a new chat.
        mouseClick(findChild(made.view, "chat-suggested-prompt-0"))
        compare(made.screen.sessions.sessions.count, 1)
        verify(made.screen.sessions.sessions.get(0).isProvisional)
        compare(made.screen.sessions.sessions.get(0).title, "PM internships in NYC that don't need H1B sponsorship")
        verify(findChild(made.view, "chat-new-chat").visible)
        tryCompare(made.screen.conversation, "isStreaming", false)
        tryVerify(() => findChild(made.view, "chat-job-card-90412") !== null)
        // Rows below the first card may be made on a later frame on a busy machine.
        tryVerify(() => findChild(made.view, "chat-company-card-3120") !== null)
        tryVerify(() => findChild(made.view, "chat-plan-checklist") !== null)
        compare(chatWorld.requestCount("POST", "/api/chat/jobs/stream"), 1)

        mouseClick(findChild(made.view, "chat-new-chat"))
        compare(made.screen.conversation.items.count, 0)
        verify(findChild(made.view, "chat.empty-state").visible)
    }

    // A started step spins only while its reply streams: stopped, it rests.
    function test_aStoppedPlanStepRests() {
        const made = make()
        chatWorld.replyStream([
            { event: "plan", data: { steps: ["Search roles", "Check sponsorship"] } },
            { event: "plan_step", data: { index: 0, status: "started" } }], 0, true)
        made.view.send("Find roles")
        tryVerify(() => findChild(made.view, "chat.plan-step-spinner") !== null
                        && findChild(made.view, "chat.plan-step-spinner").running)
        mouseClick(findChild(made.view, "chat-composer-stop"))
        compare(made.screen.conversation.isStreaming, false)
        const spinner = findChild(made.view, "chat.plan-step-spinner")
        verify(!spinner.running)
        verify(!spinner.visible)
    }

    function test_copyTwiceKeepsCopiedFor1600msAfterTheSecond() {
        const made = make()
        chatWorld.setState(made.screen, { items: [
            { kind: "userMessage", id: "u", text: "**hi**" },
            { kind: "assistantMessage", id: "a", text: "Plain answer", streaming: false, animateText: true }] })
        tryVerify(() => findChild(made.view, "chat-message-assistant") !== null)
        const copy = findChild(findChild(made.view, "chat-message-assistant"), "copilot-copy-message")
        verify(copy.visible)
        chatWorld.setClipboardText("")
        mouseClick(copy)
        compare(chatWorld.clipboardText(), "Plain answer")
        compare(made.screen.copiedIds, ["a"])
        chatWorld.advanceClock(1.0)
        mouseClick(copy)
        chatWorld.advanceClock(1.0)
        compare(made.screen.copiedIds, ["a"])
        chatWorld.advanceClock(0.6)
        compare(made.screen.copiedIds, [])
    }

    // The open chat deleted while its reply streams, then taken back: the reply rests, with
    // its copy button, and its tool row no longer spins, though no stream will finish them.
    function test_anUndoneDeleteMidReplyRests() {
        const made = make()
        const sessions = chatWorld.makeSessions()
        const deleteUndo = chatWorld.makeDeleteUndo()
        made.screen.sessions = sessions
        chatWorld.replySessions([{ id: 41, title: "Roles" }])
        chatWorld.replyStream([
            { event: "meta", data: { session_id: 41 } },
            { event: "tool_start", data: { tool_id: "t1", name: "search_jobs" } },
            { event: "delta", data: { text: "Here is one role." } }], 0, true)
        made.view.send("Find roles")
        tryVerify(() => findChild(made.view, "chat-message-assistant") !== null)
        verify(made.screen.conversation.isStreaming)
        sessions.reload(41)
        tryVerify(() => !sessions.isLoading && sessions.sessions.indexOfKey(41) === 0)

        deleteUndo.requestDelete(41, sessions, made.screen.conversation)
        compare(made.screen.conversation.items.count, 0)
        deleteUndo.undo(sessions, made.screen.conversation)
        compare(made.screen.conversation.sessionId, 41)
        compare(made.screen.conversation.items.count, 3)
        let bubble = null
        tryVerify(() => (bubble = findChild(made.view, "chat-message-assistant")) !== null)
        tryVerify(() => findChild(bubble, "copilot-copy-message") !== null)
        verify(findChild(bubble, "copilot-copy-message").visible)
        verify(!findChild(made.view, "chat-tool-run").isRunning)
    }

    // A reply with its cards and the action it proposes, settled.
    function makeAnsweredReply() {
        const made = make()
        chatWorld.replyConfirm(200)
        chatWorld.setState(made.screen, {
            items: [
                { kind: "userMessage", id: "u", text: "Find me a PM role" },
                { kind: "assistantMessage", id: "a", text: "Plain answer", streaming: false, animateText: false },
                { kind: "jobCard", id: "j", card: { job_id: 90412, title: "Senior PM", company: "Northwind Labs",
                                                    job_url: "https://jobs.example.com/1" } },
                { kind: "companyCard", id: "c", card: { company_id: 3120, name: "Northwind Labs", industry: "Developer tools" } }],
            pending: { actionId: "act_1", toolName: "update_application_status",
                       expiresAt: chatWorld.isoFromNow(600), summary: "Mark Northwind as applied" }
        })
        tryVerify(() => findChild(made.view, "chat-company-card-3120") !== null)
        tryVerify(() => findChild(made.view, "copilot-copy-message") !== null)
        copies.target = made.screen
        copies.clear()
        waitForItemPolished(made.view)
        return made
    }

    // Each control of a reply and of the bar confirming what it proposes is a button a reader
    // hears by its name, Tab reaches it, and a click, Return or Space each press it once.
    function test_aReplysControlsArePressedOnceByEachWay_data() {
        const ways = [
            { way: "click", press: control => mouseClick(control) },
            { way: "Return", press: () => keyClick(Qt.Key_Return) },
            { way: "Space", press: () => keyClick(Qt.Key_Space) }
        ]
        const controls = [
            { control: "copilot-copy-message", name: "Copy message", done: () => copies.count },
            { control: "chat.job-card-open", name: "Senior PM",
              done: () => chatWorld.navigations.filter(n => n.kind === "job").length },
            { control: "chat.job-card-open-posting", name: "Open original posting", done: () => chatWorld.openedUrls.length },
            { control: "chat-company-card-3120", name: "Northwind Labs",
              done: () => chatWorld.navigations.filter(n => n.kind === "company").length },
            { control: "chat.confirm-button", name: "Confirm", done: () => chatWorld.requestCount("POST", "/api/chat/confirm/") }
        ]
        const rows = []
        for (const control of controls) {
            for (const way of ways)
                rows.push(Object.assign({ tag: control.name + ", " + way.way }, control, way))
        }
        return rows
    }
    function test_aReplysControlsArePressedOnceByEachWay(data) {
        const made = makeAnsweredReply()
        const control = findChild(made.view, data.control)
        verify(control && control.visible, data.control)
        KeyboardChecks.verifyNamedButton(this, chatWorld.accessibleNode(control), data.name)
        KeyboardChecks.tabTo(this, control)
        compare(data.done(), 0)
        data.press(control)
        tryVerify(() => data.done() >= 1, 5000)
        verify(chatWorld.waitForRequests(chatWorld.totalRequests()))
        compare(data.done(), 1, "pressed once")
    }

    function test_userBubbleIsLiteralWithoutCopy() {
        const made = make()
        chatWorld.setState(made.screen, { items: [{ kind: "userMessage", id: "u", text: "# **not a heading** [x](https://a.b)" }] })
        tryVerify(() => findChild(made.view, "chat-message-user") !== null)
        const bubble = findChild(made.view, "chat-message-user")
        compare(findChild(bubble, "chat.message-text").text, "# **not a heading** [x](https://a.b)")
        verify(findChild(bubble, "copilot-copy-message") === null)
    }

    function test_replyLinks_data() {
        return [
            { tag: "a job of the service", url: "pellora://job/90412", navigation: "job", opened: [] },
            { tag: "a company of the service", url: "pellora://company/3120", navigation: "company", opened: [] },
            { tag: "https", url: "https://example.com/a", navigation: "", opened: ["https://example.com/a"] },
            { tag: "http", url: "http://example.com/a", navigation: "", opened: [] },
            { tag: "a malformed job", url: "pellora://job/12x", navigation: "", opened: [] }
        ]
    }
    function test_replyLinks(data) {
        const made = make()
        made.screen.openLink(data.url)
        compare(chatWorld.navigations.length, data.navigation ? 1 : 0)
        if (data.navigation)
            compare(chatWorld.navigations[0].kind, data.navigation)
        compare(chatWorld.openedUrls, data.opened)
    }

    // A forbidden account's last error row drafts a mail to the support mailbox.
    function test_requestAccessDraftsAMailToSupport() {
        const made = make()
        chatWorld.setState(made.screen, { items: [
            { kind: "userMessage", id: "u", text: "Hello" },
            { kind: "error", id: "e", code: "client_forbidden", message: "Chat isn't enabled for your account." }] })
        tryVerify(() => findChild(made.view, "chat-error-request-access") !== null)
        const button = findChild(made.view, "chat-error-request-access")
        tryVerify(() => button.visible)
        mouseClick(button)
        compare(chatWorld.openedUrls, [requestAccessDraft()])
    }

    function requestAccessDraft() {
        verify(/^[^@\s]+@[^@\s]+$/.test(chatWorld.supportMailbox))
        return "mailto:" + chatWorld.supportMailbox + "?subject=Pellora Chat access&body="
    }

    function reply(text) {
        const made = make()
        chatWorld.setState(made.screen, { items: [
            { kind: "userMessage", id: "u", text: "Show me" },
            { kind: "assistantMessage", id: "a", text: text, streaming: false, animateText: true }] })
        tryVerify(() => findChild(made.view, "chat-message-assistant") !== null)
        return { made: made, bubble: findChild(made.view, "chat-message-assistant") }
    }

    function test_headingSizes_data() {
        return [
            { tag: "#", source: "# Top", size: 15 },
            { tag: "###", source: "### Third", size: 15 },
            { tag: "####", source: "#### Fourth", size: 14 },
            { tag: "#####", source: "##### Fifth", size: 12 },
            { tag: "######", source: "###### Sixth", size: 12 }
        ]
    }
    function test_headingSizes(data) {
        const shown = reply(data.source)
        const heading = findChild(shown.bubble, "chat.markdown-heading-text")
        verify(heading !== null)
        compare(heading.font.pixelSize, data.size)
        compare(heading.font.weight, Font.DemiBold)
    }

    function test_orderedListCountsFromOne() {
        const shown = reply("3. first\n7. second\n9. third")
        const markers = []
        const list = findChild(shown.bubble, "chat.markdown-orderedList")
        verify(list !== null)
        const walk = (item) => {
            for (let i = 0; i < item.children.length; ++i) {
                if (item.children[i].objectName === "chat.markdown-marker")
                    markers.push(item.children[i].text)
                walk(item.children[i])
            }
        }
        walk(list)
        compare(markers, ["1.", "2.", "3."])
    }

    // A list streaming in keeps the items it has drawn: only the growing one changes.
    function test_aGrowingListKeepsItsDrawnItems() {
        const made = make()
        const streamed = (text) => chatWorld.setState(made.screen, { isStreaming: true, items: [
            { kind: "userMessage", id: "u", text: "Show me" },
            { kind: "assistantMessage", id: "a", text: text, streaming: true, animateText: true }] })
        streamed("- one\n- tw")
        tryVerify(() => findChild(made.view, "chat.markdown-bulletList") !== null)
        const list = findChild(made.view, "chat.markdown-bulletList")
        const first = findChild(list, "chat.markdown-rich")
        verify(first !== null)
        first.objectName = "chat.test-first-item"
        streamed("- one\n- two\n- three")
        const markers = () => {
            let found = 0
            const walk = (item) => {
                for (let i = 0; i < item.children.length; ++i) {
                    if (item.children[i].objectName === "chat.markdown-marker")
                        ++found
                    walk(item.children[i])
                }
            }
            walk(list)
            return found
        }
        tryVerify(() => markers() === 3)
        verify(findChild(list, "chat.test-first-item") === first)
        verify(first.getText(0, first.length).indexOf("one") >= 0)
    }

    // A block's text is written in from the reply's model: links in the assistant's
    // accent colour, a code block's text exactly as it came.
    function test_blockTextsFromTheReply() {
        const shown = reply("See [job 7](pellora://job/7)\n\n```\n<b>x</b>\n```")
        const rich = findChild(shown.bubble, "chat.markdown-rich")
        verify(rich !== null)
        verify(rich.text.toLowerCase().indexOf(Theme.agentAccentCss.toLowerCase()) >= 0, rich.text)
        compare(rich.getText(0, rich.length), "See job 7")
        compare(findChild(shown.bubble, "chat.markdown-code-text").text, "<b>x</b>")
    }

    function test_copyPutsThePlainText() {
        const shown = reply("**Bold** and [job 7](pellora://job/7)")
        chatWorld.setClipboardText("")
        mouseClick(findChild(shown.bubble, "copilot-copy-message"))
        compare(chatWorld.clipboardText(), "Bold and job 7")
    }
}
}
