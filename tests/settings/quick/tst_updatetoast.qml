import QtQuick
import QtTest
import Pellora

// The update toast on its own: its buttons for each kind of offer, what assistive
// technologies read, its width and its keys.
Item {
    id: root
    width: 480
    height: 240

    // As in the app's windows: Return presses the focused button.
    PressKeys { window: root.Window.window }

    Component {
        id: toastComponent
        UpdateToastView { x: 20; y: 20 }
    }

    TestCase {
        name: "UpdateToast"
        when: windowShown

        function makeToast(properties) {
            const toast = createTemporaryObject(toastComponent, root, properties)
            verify(toast)
            waitForRendering(toast)
            return toast
        }

        function test_buttons_data() {
            return [
                { tag: "information only", informationOnly: true, restart: false, seeChangesPrimary: true },
                { tag: "installable", informationOnly: false, restart: true, seeChangesPrimary: false }
            ]
        }
        function test_buttons(data) {
            const toast = makeToast({ version: "2.3.1 (812)", isInformationOnly: data.informationOnly })
            const seeChanges = findChild(toast, "updates.toast-see-changes")
            const restart = findChild(toast, "updates.toast-restart")
            verify(seeChanges.visible)
            compare(seeChanges.text, "See changes")
            compare(seeChanges.primary, data.seeChangesPrimary)
            compare(restart.visible, data.restart)
            compare(restart.text, "Restart now")
            compare(findChild(toast, "updates.toast-title").text, "New update available")
            compare(findChild(toast, "updates.toast-version").text, "v2.3.1 (812)")
        }

        function test_accessibleLabels() {
            const toast = makeToast({ version: "2.3.1 (812)" })
            compare(toast.Accessible.name, "New Pellora update available, version 2.3.1 (812)")
            compare(findChild(toast, "updates.toast-dismiss").Accessible.name, "Dismiss update reminder")
        }

        // A long label widens the card; the close button keeps its distance.
        function test_aLongVersionWidensTheCard() {
            const narrow = makeToast({ version: "1.0 (1)" })
            const wide = makeToast({ version: "1.0.0-beta.20260305.nightly (4711)" })
            verify(wide.width > narrow.width)
            const version = findChild(wide, "updates.toast-version")
            const close = findChild(wide, "updates.toast-dismiss")
            const versionEnd = version.mapToItem(wide, version.width, 0).x
            verify(close.mapToItem(wide, 0, 0).x - versionEnd >= 16 - 0.5)
            verify(versionEnd <= wide.width)
        }

        function test_keyboard_data() {
            return [
                { tag: "see changes by space", name: "updates.toast-see-changes", key: Qt.Key_Space, signal: "seeChanges" },
                { tag: "restart by return", name: "updates.toast-restart", key: Qt.Key_Return, signal: "restartNow" },
                { tag: "dismiss by space", name: "updates.toast-dismiss", key: Qt.Key_Space, signal: "dismiss" }
            ]
        }
        function test_keyboard(data) {
            const toast = makeToast({ version: "2.3.1 (812)", isInformationOnly: false })
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy {}", toast)
            spy.target = toast
            spy.signalName = data.signal
            const control = findChild(toast, data.name)
            control.forceActiveFocus()
            verify(control.activeFocus)
            keyClick(data.key)
            compare(spy.count, 1)
        }

        // Tab walks the card: close, then the two buttons.
        function test_tabOrder() {
            const toast = makeToast({ version: "2.3.1 (812)", isInformationOnly: false })
            const close = findChild(toast, "updates.toast-dismiss")
            close.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(findChild(toast, "updates.toast-see-changes").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(findChild(toast, "updates.toast-restart").activeFocus)
        }

        function test_clicks() {
            const toast = makeToast({ version: "2", isInformationOnly: true })
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy {}", toast)
            spy.target = toast
            spy.signalName = "seeChanges"
            mouseClick(findChild(toast, "updates.toast-see-changes"))
            compare(spy.count, 1)
        }
    }
}
