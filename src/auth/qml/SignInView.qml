import QtQuick
import QtQuick.Layouts
import Pellora

// The main window while nobody is signed in: the brand panel with the globe on the left,
// the sign-in panel (420 wide) on the right. Both are revealed together by one short
// ease-out when the view appears (at once with reduced motion), and hidden again when it
// goes, so that the next appearance reveals again. The globe turns only while the window's
// application is active, the view is revealed and motion is allowed.
Item {
    id: view

    property QtObject authService: null
    property bool sceneActive: Qt.application.state === Qt.ApplicationActive
    property bool reduceMotion: Theme.prefersReducedMotion

    property bool contentVisible: false
    property int revealDuration: 0
    readonly property bool shouldAnimateGlobe: sceneActive && contentVisible && !reduceMotion
    readonly property alias authPanel: authPanel

    function reveal() {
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
            objectName: "brandPanel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentVisible: view.contentVisible
            shouldAnimateGlobe: view.shouldAnimateGlobe
            revealDuration: view.revealDuration
        }

        SignInAuthPanel {
            id: authPanel
            objectName: "auth.signin-panel"
            Layout.preferredWidth: 420
            Layout.minimumWidth: 420
            Layout.maximumWidth: 420
            Layout.fillHeight: true
            authService: view.authService
            contentVisible: view.contentVisible
            revealDuration: view.revealDuration
        }
    }
}
