import QtQuick
import QtTest
import Pellora
import Pellora.Core
import QtQuick.Controls.Basic
import "../../harness/TabWalk.js" as TabWalk

// The composer over its real rules: the byte counter, Return and Shift+Return, Stop while
// streaming, and text kept when a send is refused.
Item {
    id: root
    width: 600
    height: 300

TestCase {
    id: test
    name: "ChatComposer"
    when: windowShown

    Component {
        id: composerComponent
        ChatComposerView {
            width: 600
            property var sent: []
            onSend: (text) => sent.push(text)
        }
    }

    function make() {
        const composer = createTemporaryObject(composerComponent, root)
        composer.input.forceActiveFocus()
        return composer
    }

    function test_counter_data() {
        return [
            { tag: "1843 bytes: hidden", text: "a".repeat(1843), shown: false, red: false },
            { tag: "1844 bytes: shown", text: "a".repeat(1844), shown: true, red: false },
            { tag: "2048 bytes: not red", text: "a".repeat(2048), shown: true, red: false },
            { tag: "2049 bytes: red", text: "a".repeat(2049), shown: true, red: true },
            { tag: "461 emoji are 1844 bytes", text: "😀".repeat(461), shown: true, red: false }
        ]
    }
    function test_counter(data) {
        const composer = make()
        composer.input.text = data.text
        const counter = findChild(composer, "chat-composer-counter")
        compare(counter.visible, data.shown)
        if (data.shown)
            compare(counter.text, composer.rules.byteLength + " / 2048")
        compare(Qt.colorEqual(counter.color, Theme.danger), data.red)
        const send = findChild(composer, "chat-composer-send")
        compare(send.enabled, !data.red)
    }

    // The composer between two other controls, on the chat screen's colour (the ring is
    // drawn light on dark).
    Component {
        id: formComponent
        Rectangle {
            property alias composer: composer
            width: 600
            height: form.height
            color: Theme.bgContent
            Column {
                id: form
                width: 600
                Button { objectName: "before"; text: "Before" }
                ChatComposerView {
                    id: composer
                    width: 600
                    property var sent: []
                    onSend: (text) => sent.push(text)
                }
                Button { objectName: "after"; text: "After" }
            }
        }
    }

    // The field keeps no Tab: Tab and Shift+Tab move on and back, through Send while there
    // is something to send, every stop with its ring, and the text is left as typed.
    function test_tabMovesOn() {
        const form = createTemporaryObject(formComponent, root)
        const composer = form.composer
        const send = findChild(composer, "chat-composer-send")
        composer.input.forceActiveFocus()
        keyClick("h")
        keyClick("i")
        keyClick(Qt.Key_Tab)
        verify(send.activeFocus)
        compare(composer.input.text, "hi")
        keyClick(Qt.Key_Tab)
        verify(findChild(form, "after").activeFocus)
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(send.activeFocus)
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(composer.input.activeFocus)
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(findChild(form, "before").activeFocus)
        compare(composer.input.text, "hi")
        const stops = TabWalk.verifyWalk(this, form, null)
        compare(TabWalk.names(stops), ["chat-composer-input", "chat-composer-send", "after", "before"])
        compare(composer.input.text, "hi")
    }

    // Space on Send sends, and the keys go back to the emptied field.
    function test_sendByTheKeys() {
        const form = createTemporaryObject(formComponent, root)
        const composer = form.composer
        composer.input.forceActiveFocus()
        keyClick("h")
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Space)
        compare(composer.sent, ["h"])
        verify(composer.input.activeFocus)
        compare(composer.input.text, "")
    }

    function test_emojiCountsFourBytes() {
        const composer = make()
        composer.input.text = "😀"
        compare(composer.rules.byteLength, 4)
    }

    function test_returnSendsAndShiftReturnBreaksTheLine() {
        const composer = make()
        keyClick("h")
        keyClick("i")
        keyClick(Qt.Key_Return, Qt.ShiftModifier)
        keyClick("x")
        compare(composer.input.text, "hi\nx")
        compare(composer.sent.length, 0)
        keyClick(Qt.Key_Return)
        compare(composer.sent, ["hi\nx"])
        compare(composer.input.text, "")
    }

    function test_refusedSendKeepsTheText_data() {
        return [
            { tag: "streaming", text: "next question", streaming: true },
            { tag: "over the limit", text: "a".repeat(2049), streaming: false },
            { tag: "only blanks", text: "  \n ", streaming: false }
        ]
    }
    function test_refusedSendKeepsTheText(data) {
        const composer = make()
        composer.isStreaming = data.streaming
        composer.input.text = data.text
        keyClick(Qt.Key_Return)
        compare(composer.sent.length, 0)
        compare(composer.input.text, data.text)
    }

    function test_stopReplacesSendWhileStreaming() {
        const composer = make()
        let stops = 0
        composer.stop.connect(() => stops++)
        composer.isStreaming = true
        verify(findChild(composer, "chat-composer-send") === null)
        const stop = findChild(composer, "chat-composer-stop")
        verify(stop !== null)
        mouseClick(stop)
        compare(stops, 1)
    }

    // A reply that ends while the keys are on Stop, with nothing typed, greys the button:
    // the keys go back to the field, not to the pane around it, which a reader cannot name.
    function test_theKeysOnStopGoBackToTheFieldWhenTheReplyEnds() {
        const composer = make()
        composer.isStreaming = true
        const stop = findChild(composer, "chat-composer-stop")
        stop.forceActiveFocus(Qt.TabFocusReason)
        verify(stop.activeFocus)
        composer.isStreaming = false
        compare(stop.enabled, false)
        verify(composer.input.activeFocus)
    }

    function test_reservedBytesShrinkTheLimit() {
        const composer = make()
        composer.reservedBytes = 145
        composer.input.text = "a".repeat(1904)
        const counter = findChild(composer, "chat-composer-counter")
        compare(counter.text, "1904 / 1903")
        verify(Qt.colorEqual(counter.color, Theme.danger))
    }
}
}
