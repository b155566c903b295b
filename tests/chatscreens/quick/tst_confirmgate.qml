import QtQuick
import QtTest
import Pellora
import Pellora.Core

// The confirmation bar over a real conversation and the loopback backend: the countdown
// from its first frame, the expired face with Dismiss, and one confirm call however fast
// Confirm is pressed twice.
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

    function pendingScreen(secondsLeft) {
        chatWorld.reset()
        const screen = chatWorld.makeScreen()
        chatWorld.setState(screen, {
            items: [{ kind: "userMessage", id: "u1", text: "Mark Northwind applied" }],
            pending: { actionId: "act_1", toolName: "update_application_status",
                       expiresAt: chatWorld.isoFromNow(secondsLeft), summary: "Mark Northwind as applied" }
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

    function test_expiresAndDismisses() {
        const made = pendingScreen(2)
        chatWorld.advanceClock(1)
        compare(findChild(made.bar, "chat.confirm-countdown").text, "0:01")
        chatWorld.advanceClock(1)
        verify(findChild(made.bar, "chat.confirm-expired").visible)
        const dismiss = findChild(made.bar, "chat.confirm-dismiss")
        verify(dismiss.visible)
        mouseClick(dismiss)
        compare(made.screen.conversation.hasPendingConfirmation, false)
        compare(chatWorld.requestCount("POST", "/api/chat/confirm/"), 0)
    }

    // A hidden bar (its chat behind the jobs) still counts, but its text stays put, so the
    // window draws no frame each second; shown again, it tells the time left at once.
    function test_hiddenBarKeepsItsTextStill() {
        const made = pendingScreen(75)
        const countdown = findChild(made.bar, "chat.confirm-countdown")
        made.bar.visible = false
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
