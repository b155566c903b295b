import QtQuick
import QtTest
import Pellora
import "../../harness/LayoutChecks.js" as LayoutChecks

// The update service's alert dialog over the real service: alerts one after the other, each
// with its own buttons, the dialog hidden between them while the window changes size.
Item {
    id: root
    width: 640
    height: 480

    Component {
        id: alertComponent
        UpdateAlertDialog {}
    }

    TestCase {
        name: "UpdateAlert"
        when: windowShown

        function init() { settingsWorld.reset() }

        // The buttons of the alert on show: its names, in order from the left, laid out in a
        // row apart from each other inside the dialog.
        function verifyButtons(dialog, names) {
            const within = dialog.contentItem
            tryVerify(() => dialog.opened)
            const shown = () => LayoutChecks.namedRows(within, "updates.alert-button-").map(button => button.text)
            tryVerify(() => String(shown()) === String(names), 5000, "shown: " + shown() + ", expected: " + names)
            const buttons = LayoutChecks.namedRows(within, "updates.alert-button-")
            tryVerify(() => LayoutChecks.laidOutApart(buttons, within)
                            && buttons.every(button => Math.abs(button.mapToItem(within, 0, 0).y
                                                                - buttons[0].mapToItem(within, 0, 0).y) < 1),
                      5000, LayoutChecks.describe(buttons, within))
            // The default button ends the row, at the dialog's right edge.
            const last = buttons[buttons.length - 1]
            compare(last.objectName, "updates.alert-button-0")
            verify(Math.abs(last.mapToItem(within, last.width, 0).x - within.width) < 1)
        }

        // An answered alert hides the dialog and takes its buttons away; the next one, shown
        // in a window of another size, has its own buttons alone.
        function test_eachAlertShowsItsOwnButtons_data() {
            return [
                { tag: "an offer, then up to date", first: "offer", second: "upToDate", width: 360 },
                { tag: "up to date, then an offer", first: "upToDate", second: "offer", width: 400 }
            ]
        }
        function test_eachAlertShowsItsOwnButtons(data) {
            const names = { offer: ["Later", "Install and Relaunch"], upToDate: ["OK"] }
            const raise = kind => kind === "offer" ? settingsWorld.offerUpdate() : settingsWorld.reportUpToDate()
            const dialog = createTemporaryObject(alertComponent, root, { service: settingsWorld.updateService() })
            verify(dialog)
            raise(data.first)
            verifyButtons(dialog, names[data.first])
            const before = dialog.width
            dialog.answer(0)
            tryVerify(() => !dialog.visible)
            root.Window.window.width = data.width
            raise(data.second)
            tryVerify(() => dialog.width < before, 5000, "width " + dialog.width)
            verifyButtons(dialog, names[data.second])
        }
        // Escape answers either alert as its last button does, and the keys go back to what
        // had them when it showed.
        function test_escapeAnswersTheAlertAndGivesTheKeysBack_data() {
            return [
                { tag: "an offer", kind: "offer" },
                { tag: "up to date", kind: "upToDate" }
            ]
        }
        function test_escapeAnswersTheAlertAndGivesTheKeysBack(data) {
            const dialog = createTemporaryObject(alertComponent, root, { service: settingsWorld.updateService() })
            const opener = createTemporaryQmlObject("import QtQuick; Item { width: 10; height: 10; activeFocusOnTab: true }", root)
            opener.forceActiveFocus(Qt.TabFocusReason)
            if (data.kind === "offer")
                settingsWorld.offerUpdate()
            else
                settingsWorld.reportUpToDate()
            tryVerify(() => dialog.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !dialog.visible)
            verify(!settingsWorld.updateService().hasAlert)
            tryVerify(() => opener.activeFocus, 1000, "the keys are back where they were")
        }
        function cleanup() { root.Window.window.width = root.width }
    }
}
