import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 300
    height: 200

    Component {
        id: stateComponent
        ShownLoader {
            anchors.fill: parent
            sourceComponent: Rectangle { objectName: "stateContent"; color: "grey" }
        }
    }

    // A screen that starts hidden, as a screen fading in does, holding a state.
    Component {
        id: hiddenScreenComponent
        Item {
            property alias loader: state
            anchors.fill: parent
            visible: false
            ShownLoader {
                id: state
                anchors.fill: parent
                sourceComponent: Rectangle { objectName: "stateContent"; color: "grey" }
            }
        }
    }

    Component {
        id: windowComponent
        Window { width: 200; height: 100; visible: true }
    }
    // Null once what it watches is gone.
    Component {
        id: guardComponent
        QtObject { property QtObject watched }
    }

    TestCase {
        name: "ShownLoader"
        when: windowShown

        // Waits until the window has begun a frame.
        function frameBegun(loader) {
            let begun = false
            const note = () => { begun = true }
            loader.Window.window.afterAnimating.connect(note)
            loader.Window.window.update()
            tryVerify(() => begun)
            loader.Window.window.afterAnimating.disconnect(note)
        }

        function test_madeWhenFirstShownAndKept() {
            const loader = createTemporaryObject(stateComponent, root, { shown: false })
            compare(loader.item, null)
            verify(!loader.visible)
            loader.shown = true
            const made = loader.item
            verify(made !== null)
            verify(loader.visible)
            compare(made.width, root.width)
            loader.shown = false
            verify(!loader.visible)
            compare(loader.item, made)
            loader.shown = true
            compare(loader.item, made)
        }

        // Waiting for the frame, the content is made as the next frame begins if it is still
        // wanted then, and never if the state ended before.
        function test_waitsForTheFrame_data() {
            return [
                { tag: "still shown at the frame", endsBefore: false },
                { tag: "ended before the frame", endsBefore: true }
            ]
        }
        function test_waitsForTheFrame(data) {
            const loader = createTemporaryObject(stateComponent, root, { shown: true, waitsForFrame: true })
            compare(loader.item, null)
            if (data.endsBefore)
                loader.shown = false
            frameBegun(loader)
            compare(loader.item !== null, !data.endsBefore)
            if (!data.endsBefore)
                return
            // Asked again, it is made at the next frame.
            loader.shown = true
            compare(loader.item, null)
            frameBegun(loader)
            verify(loader.item !== null)
        }

        // Following the frame, the content is made on the turn after the next frame is out:
        // not while that frame begins, nor in its swap's handlers; never if the state ended
        // before.
        function test_followsTheFrame_data() {
            return [
                { tag: "still shown after the frame", endsBefore: false },
                { tag: "ended before the frame", endsBefore: true }
            ]
        }
        function test_followsTheFrame(data) {
            const loader = createTemporaryObject(stateComponent, root, { shown: true, followsFrame: true })
            const window = loader.Window.window
            let madeAtFrameBegin = null
            let madeAtSwap = null
            let swapped = false
            const atBegin = () => { if (madeAtFrameBegin === null) madeAtFrameBegin = loader.item !== null }
            const atSwap = () => { swapped = true; if (madeAtSwap === null) madeAtSwap = loader.item !== null }
            window.afterAnimating.connect(atBegin)
            window.frameSwapped.connect(atSwap)
            if (data.endsBefore)
                loader.shown = false
            tryVerify(() => swapped)
            window.afterAnimating.disconnect(atBegin)
            window.frameSwapped.disconnect(atSwap)
            compare(madeAtFrameBegin, false)
            compare(madeAtSwap, false)
            if (data.endsBefore) {
                wait(0)
                compare(loader.item, null)
                return
            }
            tryVerify(() => loader.item !== null)
        }

        // Following the frame, the frame followed is one that shows the loader's place: the
        // frames drawn while its screen is hidden do not count, and the content is made on the
        // turn after the first frame out once the screen shows.
        function test_followsAFrameThatShowsItsPlace() {
            const screen = createTemporaryObject(hiddenScreenComponent, root)
            const loader = screen.loader
            const window = loader.Window.window
            loader.followsFrame = true
            loader.shown = true
            let swaps = 0
            const count = () => { ++swaps }
            window.frameSwapped.connect(count)
            for (let frame = 1; frame <= 2; ++frame) {
                window.update()
                tryVerify(() => swaps >= frame)
                wait(0)
            }
            compare(loader.item, null)
            let madeAtSwap = null
            const atSwap = () => { if (madeAtSwap === null) madeAtSwap = loader.item !== null }
            window.frameSwapped.connect(atSwap)
            screen.visible = true
            tryVerify(() => loader.item !== null)
            window.frameSwapped.disconnect(count)
            window.frameSwapped.disconnect(atSwap)
            compare(madeAtSwap, false)
        }

        // The threaded render loop tells of a swap from its own thread, queued: the call can
        // come after the wait was given up (as the loader's end gives it up), and changes
        // nothing then.
        function test_aSwapToldAfterTheWaitEndedChangesNothing() {
            const loader = createTemporaryObject(stateComponent, root, { shown: false, followsFrame: true })
            wait(0)
            // Shown, it starts waiting for the swap at once; the wait ends before the swap.
            loader.shown = true
            compare(loader.awaiting, "swap")
            loader.stopAwaiting()
            loader.frameOut()
            compare(loader.awaiting, "")
            wait(0)
            compare(loader.item, null)
        }

        // A loader moved out of the window it waits on, and that window gone: the loader
        // going later ends its wait without reaching for the window.
        function test_goingAfterTheWindowWaitedOn_data() {
            return [
                { tag: "waiting for the frame", properties: { waitsForFrame: true }, awaiting: "begin" },
                { tag: "following the frame", properties: { followsFrame: true }, awaiting: "swap" }
            ]
        }
        function test_goingAfterTheWindowWaitedOn(data) {
            const other = windowComponent.createObject(root)
            tryVerify(() => other.visible)
            const loader = stateComponent.createObject(root, data.properties)
            loader.parent = other.contentItem
            wait(0)
            loader.shown = true
            compare(loader.awaiting, data.awaiting)
            compare(loader.awaitedWindow, other)
            loader.parent = root
            const gone = createTemporaryObject(guardComponent, root, { watched: other })
            other.destroy()
            tryVerify(() => gone.watched === null)
            compare(loader.awaitedWindow, null)
            gone.watched = loader
            loader.destroy()
            tryVerify(() => gone.watched === null)
        }

        // With no window to wait for, it is made once its screen is placed.
        function test_outsideAWindowIsMadeWithoutAFrame_data() {
            return [
                { tag: "waiting for the frame", properties: { waitsForFrame: true } },
                { tag: "following the frame", properties: { followsFrame: true } }
            ]
        }
        function test_outsideAWindowIsMadeWithoutAFrame(data) {
            const loader = createTemporaryObject(stateComponent, null, Object.assign({ shown: true }, data.properties))
            tryVerify(() => loader.item !== null)
        }
    }
}
