import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The main window while nobody is signed in: the brand panel with the globe on the left,
// the sign-in panel (420 wide) on the right. Both are revealed together by one short
// ease-out when the view appears (at once with reduced motion), and hidden again when it
// goes, so that the next appearance reveals again. The globe turns only while the window's
// application is active, the view is revealed and motion is allowed.
Item {
    id: view

    property QtObject authService: null
    property bool sceneActive: ApplicationActivity.isActive
    property bool reduceMotion: Theme.prefersReducedMotion

    property bool contentVisible: false
    property int revealDuration: 0
    readonly property bool shouldAnimateGlobe: sceneActive && contentVisible && !reduceMotion
    // The sign-in panel; null until the view's first frame is out.
    readonly property Item authPanel: authPanelLoader.item

    function reveal() {
        // The panels are revealed together, once both are made.
        if (!visible || !authPanel)
            return
        revealDuration = reduceMotion ? 0 : 450
        contentVisible = true
    }
    function conceal() {
        revealDuration = 0
        contentVisible = false
    }

    // The first frame shows the hidden state, so the reveal is seen.
    Component.onCompleted: Qt.callLater(reveal)
    onVisibleChanged: visible ? Qt.callLater(reveal) : conceal()

    Rectangle {
        anchors.fill: parent
        color: Theme.bgBase
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        SignInBrandPanel {
            id: brandPanel
            objectName: "brandPanel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentVisible: view.contentVisible
            shouldAnimateGlobe: view.shouldAnimateGlobe
            revealDuration: view.revealDuration
        }

        // The sign-in panel is hidden in the view's first frame, which its reveal starts
        // from, so it is made once that frame is out (with the brand panel's globe and
        // text), and read from its file only then: the window's first frame waits neither
        // for its code nor for making it.
        Loader {
            id: authPanelLoader
            Layout.preferredWidth: 420
            Layout.minimumWidth: 420
            Layout.maximumWidth: 420
            Layout.fillHeight: true
            active: false
            onLoaded: Qt.callLater(view.reveal)
        }
    }

    // Made on the turn after the swap, not in it: the swap's handlers run inside the render
    // loop's frame.
    Connections {
        target: view.Window.window
        enabled: !authPanelLoader.active && view.visible
        function onFrameSwapped() { Qt.callLater(view.furnish) }
    }
    function furnish() {
        if (authPanelLoader.active || !visible)
            return
        brandPanel.furnished = true
        authPanelLoader.setSource(Qt.resolvedUrl("SignInAuthPanel.qml"), { authService: view.authService })
        authPanelLoader.active = true
    }
    Binding {
        target: view.authPanel
        property: "authService"
        value: view.authService
        when: view.authPanel !== null
    }
    Binding {
        target: view.authPanel
        property: "contentVisible"
        value: view.contentVisible
        when: view.authPanel !== null
    }
    Binding {
        target: view.authPanel
        property: "revealDuration"
        value: view.revealDuration
        when: view.authPanel !== null
    }
}
