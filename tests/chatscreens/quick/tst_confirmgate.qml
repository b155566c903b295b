import QtQuick
import QtTest
import Pellora
import Pellora.Core

// The confirmation bar over a real conversation and the loopback backend: the countdown
// from its first frame, the expired face with Dismiss, one confirm call however fast
// Confirm is pressed twice, and what a confirmed action tells the rest of the application
// from the full-window chat and from the co-pilot.
Item {
    id: root
    width: 600
    height: 200

TestCase {
    id: test
    name: "ConfirmGate"
    when: windowShown

    Component {
        id: barComponent
        ConfirmGateBar { width: 560 }
    }

    function pendingScreen(secondsLeft, summary) {
        chatWorld.reset()
        const screen = chatWorld.makeScreen()
        chatWorld.setState(screen, {
            items: [{ kind: "userMessage", id: "u1", text: "Mark Northwind applied" }],
            pending: { actionId: "act_1", toolName: "update_application_status",
                       expiresAt: chatWorld.isoFromNow(secondsLeft), summary: summary || "Mark Northwind as applied" }
        })
        const bar = createTemporaryObject(barComponent, root, { gate: screen.confirmGate })
        return { screen: screen, bar: bar }
    }

    function test_countdownTexts_data() {
        return [
            { tag: "3725 s", seconds: 3725, text: "62:05" },
            { tag: "0.3 s rounds up", seconds: 0.3, text: "0:01" },
            { tag: "75 s", seconds: 75, text: "1:15" }
        ]
    }
    function test_countdownTexts(data) {
        const made = pendingScreen(data.seconds)
        // From the first frame: never the expired face first.
        compare(findChild(made.bar, "chat.confirm-countdown").text, data.text)
        verify(!findChild(made.bar, "chat.confirm-expired").visible)
        compare(findChild(made.bar, "chat.confirm-summary").text, "Mark Northwind as applied")
    }

    // A summary far longer than the sentence it should be is cut at four lines: the bar stays
    // short enough to leave Confirm and the composer below it on screen.
    function test_aLongSummaryKeepsTheBarShort() {
        const lines = []
        for (let i = 0; i < 60; ++i)
            lines.push("Line " + i + " of a summary that goes on")
        const made = pendingScreen(60, lines.join("\n"))
        const summary = findChild(made.bar, "chat.confirm-summary")
        compare(summary.lineCount, 4)
        verify(summary.truncated)
        compare(summary.Accessible.name, lines.join("\n"))
        verify(made.bar.implicitHeight < 160, made.bar.implicitHeight)
        verify(findChild(made.bar, "chat.confirm-button").visible)
    }

    // Once the time is up the bar is a notice alone: nothing to confirm or dismiss, until the
    // assistant's next turn replaces it.
    function test_expiresToANotice() {
        const made = pendingScreen(2)
        chatWorld.advanceClock(1)
        compare(findChild(made.bar, "chat.confirm-countdown").text, "0:01")
        chatWorld.advanceClock(1)
        verify(findChild(made.bar, "chat.confirm-expired").visible)
        verify(!findChild(made.bar, "chat.confirm-button").visible)
        compare(findChild(made.bar, "chat.confirm-dismiss"), null)
        compare(made.screen.conversation.hasPendingConfirmation, true)
        compare(chatWorld.requestCount("POST", "/api/chat/confirm/"), 0)
    }

    // A hidden bar (its chat behind the jobs) rests: its text stays put, so the window
    // draws no frame each second; shown again, it tells the time left at once.
    function test_hiddenBarRests() {
        const made = pendingScreen(75)
        const countdown = findChild(made.bar, "chat.confirm-countdown")
        verify(made.screen.confirmGate.shown)
        made.bar.visible = false
        verify(!made.screen.confirmGate.shown)
        const hiddenText = countdown.text
        let changes = 0
        const counting = () => { ++changes }
        countdown.textChanged.connect(counting)
        chatWorld.advanceClock(1)
        chatWorld.advanceClock(1)
        countdown.textChanged.disconnect(counting)
        compare(changes, 0)
        compare(countdown.text, hiddenText)
        made.bar.visible = true
        compare(countdown.text, "1:13")
        chatWorld.advanceClock(73)
        verify(findChild(made.bar, "chat.confirm-expired").visible)
    }

    // The application hears of an action the server carried out, from either surface: the
    // job's new status (with a fresh operation id, then the confirmation) or the company's
    // favourite; an action it did not carry out changes nothing.
    function test_confirmedActionReachesTheApplication_data() {
        const applied = { toolName: "update_application_status", jobId: 12, action: "applied" }
        const later = { toolName: "update_application_status", jobId: 12, action: "applying" }
        const starred = { toolName: "favorite_company", companyId: 5 }
        const unstarred = { toolName: "favorite_company", companyId: 5, isFavorite: false }
        const status = (action, raw) => [["jobStatus", 12, action, raw], ["actionConfirmed", 12, action, raw]]
        return [
            { tag: "applied, chat", surface: "pellora", status: 200, pending: applied,
              events: status("confirm_applied", "applied_confirmed") },
            { tag: "applied, co-pilot", surface: "copilot", status: 200, pending: applied,
              events: status("confirm_applied", "applied_confirmed") },
            { tag: "applying, co-pilot", surface: "copilot", status: 200, pending: later,
              events: status("check_later", "check_later") },
            { tag: "starred, co-pilot", surface: "copilot", status: 200, pending: starred,
              events: [["companyFavorite", 5, true]] },
            { tag: "unstarred, chat", surface: "pellora", status: 200, pending: unstarred,
              events: [["companyFavorite", 5, false]] },
            { tag: "another tool", surface: "pellora", status: 200, pending: { toolName: "draft_email", jobId: 12 },
              events: [] },
            { tag: "already carried out", surface: "pellora", status: 409, pending: applied, events: [] },
            { tag: "expired", surface: "copilot", status: 410, pending: starred, events: [] }
        ]
    }
    function test_confirmedActionReachesTheApplication(data) {
        chatWorld.reset()
        const screen = chatWorld.makeScreen(data.surface)
        const pending = Object.assign({ actionId: "act_7", expiresAt: chatWorld.isoFromNow(120),
                                        summary: "Do it" }, data.pending)
        chatWorld.setState(screen, { items: [{ kind: "userMessage", id: "u1", text: "Do it" }], pending: pending })
        const bar = createTemporaryObject(barComponent, root, { gate: screen.confirmGate })
        chatWorld.replyConfirm(data.status)
        mouseClick(findChild(bar, "chat.confirm-button"))
        tryCompare(screen.conversation, "hasPendingConfirmation", false)
        const heard = chatWorld.appEvents.map(e => e.name === "companyFavorite"
                                              ? [e.name, e.info.companyId, e.info.isFavorite]
                                              : [e.name, e.info.jobId, e.info.action, e.info.status])
        compare(heard, data.events)
        if (data.events.length === 2)
            verify(/^[0-9A-F-]{36}$/.test(chatWorld.appEvents[0].info.statusOperationID))
    }

    function test_twoQuickPressesMakeOneCall() {
        const made = pendingScreen(120)
        chatWorld.replyConfirm(200, "confirm")
        const button = findChild(made.bar, "chat.confirm-button")
        mouseClick(button)
        mouseClick(button)
        verify(made.screen.confirmGate.submitting)
        verify(chatWorld.waitForRequests(1))
        chatWorld.release("confirm")
        tryCompare(made.screen.conversation, "hasPendingConfirmation", false)
        compare(chatWorld.requestCount("POST", "/api/chat/confirm/act_1"), 1)
    }
}
}
