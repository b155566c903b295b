import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/KeyboardChecks.js" as KeyboardChecks

// The co-pilot panel over a real controller and its own conversation: the context chip
// and the composer's bytes set aside for the context preamble.
Item {
    id: root
    width: 420
    height: 640

// As in the app's windows: Return presses the focused button.
PressKeys { window: root.Window.window }

TestCase {
    id: test
    name: "CoPilotPanel"
    when: windowShown

    // As the main window makes it: a screen over the controller's own conversation.
    Component {
        id: panelComponent
        CoPilotPanel {
            id: panel
            width: 400
            height: 600
            screen: ChatScreen { conversation: panel.controller.conversation }
        }
    }

    function panelFor(jobId) {
        chatWorld.reset()
        return createTemporaryObject(panelComponent, root, { controller: chatWorld.makeCoPilot(jobId) })
    }

    function test_reservedBytes_data() {
        return [
            { tag: "job 12345", job: 12345, bytes: 145, chip: true },
            { tag: "no context", job: -1, bytes: 0, chip: false }
        ]
    }
    function test_reservedBytes(data) {
        const panel = panelFor(data.job)
        compare(panel.reservedBytes, data.bytes)
        compare(panel.hasContext, data.chip)
        compare(panel.screen.conversation, panel.controller.conversation)
        if (data.chip)
            compare(panel.contextLabel, "this job")
    }

    function test_requestAccessDraftsAMailToSupport() {
        const panel = panelFor(12345)
        chatWorld.setState(panel.screen, { items: [
            { kind: "userMessage", id: "u", text: "Is it remote?" },
            { kind: "error", id: "e", code: "client_forbidden", message: "Chat isn't enabled for your account." }] })
        tryVerify(() => findChild(panel, "chat-error-request-access") !== null)
        const button = findChild(panel, "chat-error-request-access")
        tryVerify(() => button.visible)
        mouseClick(button)
        compare(chatWorld.openedUrls, ["mailto:" + chatWorld.supportMailbox + "?subject=Pellora Chat access&body="])
    }

    // The chip's × is a button a reader hears by what it does, Tab reaches it, and a click,
    // Return or Space each stop using the job as context.
    function test_theContextsDismissIsPressedByEachWay_data() {
        return [
            { tag: "click", press: control => mouseClick(control) },
            { tag: "Return", press: () => keyClick(Qt.Key_Return) },
            { tag: "Space", press: () => keyClick(Qt.Key_Space) }
        ]
    }
    function test_theContextsDismissIsPressedByEachWay(data) {
        const panel = panelFor(12345)
        const dismiss = findChild(panel, "copilot-context-dismiss")
        tryVerify(() => dismiss.visible)
        KeyboardChecks.verifyNamedButton(this, chatWorld.accessibleNode(dismiss), "Stop using this as context")
        // The composer takes the keys as the panel appears, first.
        tryVerify(() => findChild(panel, "chat-composer-input").activeFocus)
        KeyboardChecks.tabTo(this, dismiss)
        data.press(dismiss)
        compare(panel.hasContext, false)
    }

    // The chip sizes to its label, the dismiss button after it inside the capsule; a label
    // too long for the panel is cut at its end within the panel's width.
    function test_chipSizesToItsLabel_data() {
        return [
            { tag: "short", label: "Designer", cut: false },
            { tag: "too long", label: "Principal Staff Product Manager, Payments Infrastructure and Risk Platform", cut: true }
        ]
    }
    function test_chipSizesToItsLabel(data) {
        const holder = createTemporaryObject(chipComponent, root, { label: data.label })
        const chip = findChild(holder, "copilot-context-chip")
        const text = findChild(chip, "copilot-context-label")
        const dismiss = findChild(chip, "copilot-context-dismiss")
        compare(text.text, "Viewing: " + data.label)
        verify(text.width > 0)
        compare(text.truncated, data.cut)
        verify(chip.width <= holder.width)
        verify(dismiss.mapToItem(chip, 0, 0).x >= text.mapToItem(chip, 0, 0).x + text.width)
        verify(dismiss.mapToItem(chip, 0, 0).x + dismiss.width <= chip.width)
        if (!data.cut)
            compare(text.width, text.implicitWidth)
    }

    Component {
        id: chipComponent
        Item {
            width: 400
            property alias label: inner.label
            CoPilotContextChip { id: inner }
        }
    }

    Component {
        id: otherFieldComponent
        TextInput { width: 100; height: 20 }
    }

    // Kept by the main window and shown again at each opening: every showing hands the keys
    // to the message field, not the first alone.
    function test_messageFieldTakesTheKeysAtEachShowing() {
        const panel = panelFor(12345)
        const input = findChild(panel, "chat-composer-input")
        tryVerify(() => input.activeFocus)
        const other = createTemporaryObject(otherFieldComponent, root)
        for (let showing = 0; showing < 2; ++showing) {
            other.forceActiveFocus()
            verify(!input.activeFocus)
            panel.visible = false
            panel.visible = true
            tryVerify(() => input.activeFocus, 1000, "showing " + showing)
        }
        // Hidden before its turn comes, it takes nothing.
        other.forceActiveFocus()
        panel.visible = false
        panel.visible = true
        panel.visible = false
        wait(0)
        verify(other.activeFocus)
    }

    // The header's buttons: a 26-point frame filled under the pointer, and a tip naming each.
    function test_headerButtonsShowTheirTipsUnderThePointer_data() {
        return [
            { tag: "new chat", name: "copilot-new-chat", tip: "New chat", label: "New chat" },
            { tag: "close", name: "copilot-close", tip: "Close", label: "Close co-pilot" }
        ]
    }
    function test_headerButtonsShowTheirTipsUnderThePointer(data) {
        const panel = panelFor(12345)
        chatWorld.setState(panel.screen, { items: [{ kind: "userMessage", id: "u", text: "Is it remote?" }] })
        const button = findChild(panel, data.name)
        tryVerify(() => button.visible)
        compare(button.width, 26)
        compare(button.height, 26)
        compare(button.Accessible.name, data.label)
        const tip = findChild(button, "tooltip")
        verify(!tip.visible)
        mouseMove(button, 13, 13)
        tryVerify(() => tip.visible)
        compare(tip.text, data.tip)
        verify(button.hovering)
        mouseMove(panel, 5, panel.height - 5)
        tryVerify(() => !button.hovering)
    }

    function test_dismissingTheChipFreesTheBytes() {
        const panel = panelFor(12345)
        panel.dismissContext()
        compare(panel.hasContext, false)
        compare(panel.reservedBytes, 0)
        compare(panel.contextType, "none")
    }
}
}
