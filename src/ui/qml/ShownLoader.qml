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
Loader {
    property bool shown: false
    property bool waitsForFrame: false

    property QtObject awaitedWindow: null
    property bool completed: false

    visible: shown
    active: false

    function follow() {
        if (!completed || !shown || active || awaitedWindow)
            return
        const window = Window.window
        if (!waitsForFrame || !window || !window.visible) {
            active = true
            return
        }
        awaitedWindow = window
        window.afterAnimating.connect(makeIfStillShown)
    }
    function makeIfStillShown() {
        if (awaitedWindow)
            awaitedWindow.afterAnimating.disconnect(makeIfStillShown)
        awaitedWindow = null
        if (shown)
            active = true
    }
    onShownChanged: follow()
    // Made along with its screen, it learns its window only once the screen is placed.
    Component.onCompleted: {
        completed = true
        waitsForFrame ? Qt.callLater(follow) : follow()
    }
    Component.onDestruction: if (awaitedWindow) awaitedWindow.afterAnimating.disconnect(makeIfStillShown)
}
