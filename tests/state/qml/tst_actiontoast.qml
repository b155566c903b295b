import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 500
    height: 200

    Component {
        id: toastComponent
        ActionToast { jobTitle: "Software Engineer" }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "ActionToast"
        when: windowShown

        function makeToast(props) {
            const toast = createTemporaryObject(toastComponent, root, props)
            verify(toast)
            return toast
        }

        function test_presentation_data() {
            return [
                { tag: "applyNow", verb: "Moved to Applying", symbol: "paperplane.fill", tint: Theme.accent, undo: true },
                { tag: "confirmApplied", verb: "Marked as Applied", symbol: "checkmark.circle.fill", tint: Theme.success, undo: true },
                { tag: "checkLater", verb: "Saved for later", symbol: "clock.badge.questionmark", tint: Theme.warning, undo: true },
                { tag: "notInterested", verb: "Skipped", symbol: "hand.thumbsdown", tint: Theme.danger, undo: true },
                { tag: "undo", verb: "Undone", symbol: "arrow.uturn.backward", tint: Theme.textSecondary, undo: false }
            ]
        }
        function test_presentation(data) {
            const toast = makeToast({ action: data.tag })
            compare(findChild(toast, "verb").text, data.verb)
            compare(toast.presentation.symbol, data.symbol)
            verify(Qt.colorEqual(toast.tint, data.tint))
            compare(findChild(toast, "undoButton").visible, data.undo)
            if (data.undo)
                compare(findChild(toast, "undoButton").text, "Undo (Z)")
        }

        function test_undoButtonReports() {
            const toast = makeToast({ action: "checkLater" })
            const spy = createTemporaryObject(spyComponent, root, { target: toast, signalName: "undo" })
            mouseClick(findChild(toast, "undoButton"))
            compare(spy.count, 1)
        }

        function test_jobTitleIsReadNotDrawn() {
            const toast = makeToast({ action: "notInterested", jobTitle: "Data Scientist" })
            compare(toast.Accessible.name, "Skipped. Data Scientist")
            compare(findChild(toast, "verb").text, "Skipped")
        }

        function test_ringDrainsOverFiveSeconds() {
            const toast = makeToast({ action: "applyNow", reduceMotion: false })
            const drain = findChild(toast, "drain")
            verify(drain.running)
            compare(drain.duration, 5000)
            compare(drain.to, 0)
            tryVerify(() => toast.progress < 1 && toast.progress > 0.9, 1000)
            // A new toast value starts again with a full ring.
            toast.action = "confirmApplied"
            compare(toast.progress, 1)
            verify(drain.running)
        }

        // Whatever the next toast repeats of the last one, its ring starts full.
        function test_eachNewToastStartsAFullRing_data() {
            return [
                { tag: "another action", next: { action: "notInterested", serial: 1 } },
                { tag: "another job", next: { jobTitle: "Data Scientist", serial: 1 } },
                { tag: "the same action and job", next: { serial: 2 } }
            ]
        }
        function test_eachNewToastStartsAFullRing(data) {
            const toast = makeToast({ action: "checkLater", serial: 1, reduceMotion: false })
            tryVerify(() => toast.progress < 0.95, 2000)
            for (const key in data.next)
                toast[key] = data.next[key]
            compare(toast.progress, 1)
            verify(findChild(toast, "drain").running)
        }

        function test_reducedMotionEmptiesTheRingAtOnce() {
            const toast = makeToast({ action: "applyNow", reduceMotion: true })
            compare(toast.progress, 0)
            verify(!findChild(toast, "drain").running)
        }
    }
}
