import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Pellora.Core

// Keys that code hands on, and keys a window gives back as it comes to the front again,
// draw the control's ring as the user's last input would have it.
Item {
    id: root
    width: 400
    height: 300

    Column {
        Button { id: before; text: "Before" }
        Button { id: control; text: "Control" }
    }
    Component {
        id: otherWindow
        Window {
            width: 120
            height: 80
            Button { focus: true; text: "Elsewhere" }
        }
    }

    TestCase {
        name: "InputModality"
        when: windowShown

        // Read first, as the first screen of the app reads it, so that its watch is on: from
        // then on a wheel turned over the window counts as the pointer, and a key as the keys.
        function initTestCase() {
            const modality = InputModality
            init()
            mouseWheel(root, 10, 10, 0, -120)
            verify(!modality.keyboard)
            keyClick(Qt.Key_Shift)
            verify(modality.keyboard)
        }
        function init() {
            root.Window.window.requestActivate()
            tryVerify(() => root.Window.window.active)
        }

        // The control the code gives the keys to shows its ring after a key, not after a click.
        function test_giveKeys_data() {
            return [{ tag: "after a key", byKeys: true }, { tag: "after a click", byKeys: false }]
        }
        function test_giveKeys(data) {
            before.forceActiveFocus(Qt.TabFocusReason)
            if (data.byKeys)
                keyClick(Qt.Key_Shift)
            else
                mouseClick(before)
            compare(InputModality.keyboard, data.byKeys)
            InputModality.giveKeys(control)
            verify(control.activeFocus)
            compare(control.visualFocus, data.byKeys)
        }

        // Another window in front and gone again: the control that had the keys has them back
        // with its ring as it showed it.
        function test_aWindowMadeActiveAgainKeepsTheRing_data() {
            return [{ tag: "reached by Tab", reason: Qt.TabFocusReason, ring: true },
                    { tag: "clicked", reason: Qt.MouseFocusReason, ring: false }]
        }
        function test_aWindowMadeActiveAgainKeepsTheRing(data) {
            before.forceActiveFocus()
            control.forceActiveFocus(data.reason)
            compare(control.visualFocus, data.ring)
            const other = createTemporaryObject(otherWindow, root)
            other.show()
            other.requestActivate()
            tryVerify(() => other.active)
            tryVerify(() => control.focusReason === Qt.ActiveWindowFocusReason)
            other.close()
            root.Window.window.requestActivate()
            tryVerify(() => root.Window.window.active && control.activeFocus)
            tryVerify(() => control.visualFocus === data.ring)
            wait(0)
            compare(control.visualFocus, data.ring)
        }
    }
}
