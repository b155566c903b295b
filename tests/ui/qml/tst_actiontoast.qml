import QtQuick
import QtTest
import Pellora

// The triage toast's ring: it drains only while the toast shows. The main window holds the
// toast hidden from its start, and a running animation there would keep an idle window
// drawing frames.
Item {
    id: root
    width: 400
    height: 200

    Component {
        id: toastComponent
        ActionToast { reduceMotion: false }
    }

    TestCase {
        name: "ActionToast"
        when: windowShown

        function drain(toast) {
            return findChild(toast, "drain")
        }

        // What happens to a toast, from its making, and whether its ring then runs.
        function test_theRingRunsOnlyWhileShown_data() {
            return [
                { tag: "made hidden", madeVisible: false, steps: [], running: false },
                { tag: "a new toast given while hidden", madeVisible: false, steps: ["next"], running: false },
                { tag: "another action while hidden", madeVisible: false, steps: ["checkLater"], running: false },
                { tag: "hidden mid-countdown", madeVisible: true, steps: ["hide"], running: false },
                { tag: "made shown", madeVisible: true, steps: [], running: true },
                { tag: "shown after being made hidden", madeVisible: false, steps: ["show"], running: true },
                { tag: "shown again after hiding", madeVisible: true, steps: ["hide", "next", "show"], running: true },
            ]
        }
        function test_theRingRunsOnlyWhileShown(data) {
            const toast = createTemporaryObject(toastComponent, root, { visible: data.madeVisible })
            verify(toast)
            for (const step of data.steps) {
                if (step === "hide")
                    toast.visible = false
                else if (step === "show")
                    toast.visible = true
                else if (step === "next")
                    toast.serial += 1
                else
                    toast.action = step
            }
            compare(drain(toast).running, data.running)
            // A toast that shows starts with a full ring.
            compare(toast.progress, 1)
        }

        // With motion reduced a shown toast draws no ring at all, and still runs nothing.
        function test_reducedMotionShowsNoRing() {
            const toast = createTemporaryObject(toastComponent, root, { visible: false, reduceMotion: true })
            toast.visible = true
            verify(!drain(toast).running)
            compare(toast.progress, 0)
        }
    }
}
