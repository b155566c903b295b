import QtQuick

// A state of a screen that it may never reach (loading, empty, failed), made the first time
// `shown` is true and kept from then on, hidden while `shown` is false: a start that never
// shows the state never pays for making it. The content is the loader's `sourceComponent`;
// it fills the loader.
//
// With `waitsForFrame`, the content is made as the window's next frame begins rather than
// when first asked for, and only if it is still wanted then: a loading placeholder is never
// made for content that is at hand by the time anything is drawn (the cached first page a
// list shows on the turn after it is made).
//
// With `followsFrame`, the content is made on the turn after the window's next frame is out,
// if it is still wanted then: a large screen that follows what the user asked for (a job's
// detail beside the rows that open it) leaves that frame to what answers the input. The
// frame waited for is one that shows the loader's place: while the screen it stands on is
// hidden (a screen fading in starts hidden, and the frame of the switch draws none of it),
// the wait begins only once that screen shows. A signed-in start whose feed came with the
// main shell otherwise made the job's detail before the main window's first visible frame.
Loader {
    property bool shown: false
    property bool waitsForFrame: false
    property bool followsFrame: false

    property QtObject awaitedWindow: null
    // What the content waits for: "begin" (the next frame to begin), "swap" (the next frame
    // to be out) or "turn" (the turn after it).
    property string awaiting: ""
    property bool completed: false

    visible: shown
    active: false

    function follow() {
        if (!completed || !shown || active || awaitedWindow)
            return
        const window = Window.window
        if (!(waitsForFrame || followsFrame) || !window || !window.visible) {
            active = true
            return
        }
        // Asked again when the place shows (onVisibleChanged).
        if (followsFrame && !visible)
            return
        awaitedWindow = window
        if (followsFrame) {
            awaiting = "swap"
            window.frameSwapped.connect(frameOut)
            window.update()
        } else {
            awaiting = "begin"
            window.afterAnimating.connect(makeIfStillShown)
        }
    }
    // The window waited on may be gone by now (the loader moved to another, or going after
    // it): its connections went with it.
    function stopAwaiting() {
        if (awaitedWindow && awaiting === "begin")
            awaitedWindow.afterAnimating.disconnect(makeIfStillShown)
        else if (awaitedWindow && awaiting === "swap")
            awaitedWindow.frameSwapped.disconnect(frameOut)
        awaiting = ""
        awaitedWindow = null
    }
    function makeIfStillShown() {
        stopAwaiting()
        if (shown)
            active = true
    }
    // Not within the swap's handlers: whatever else waits on that frame goes first.
    function frameOut() {
        // The threaded render loop tells of a swap from its own thread, so the call comes
        // queued and may arrive after the wait was given up (the loader hidden or gone).
        if (awaiting !== "swap" || !awaitedWindow)
            return
        awaitedWindow.frameSwapped.disconnect(frameOut)
        awaiting = "turn"
        Qt.callLater(makeIfStillShown)
    }
    onShownChanged: follow()
    onVisibleChanged: follow()
    // Made along with its screen, it learns its window only once the screen is placed.
    Component.onCompleted: {
        completed = true
        if (waitsForFrame || followsFrame)
            Qt.callLater(follow)
        else
            follow()
    }
    Component.onDestruction: stopAwaiting()
}
