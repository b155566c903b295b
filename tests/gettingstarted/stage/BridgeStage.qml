import QtQuick
import Pellora
import Pellora.Core

// The completion bridge as the root view shows it: on screen while the real route selector,
// fed from the store as the root view feeds it for a signed-in, onboarded account, picks
// the bridge, and while the test leaves it on screen.
Item {
    id: stage

    required property AppState appState
    property bool onScreen: true
    readonly property string route: routes.routeName

    width: 1000
    height: 720

    // Keys press its buttons as in the app's windows.
    PressKeys { window: stage.Window.window }
    KeysKeeper { window: stage.Window.window }

    RootRouteSelector {
        id: routes
        isAuthenticated: true
        onboarded: true
        hasPendingOnboardingCompletionBridge: stage.appState.hasPendingOnboardingCompletionBridge
        shouldPresentMainShell: stage.appState.shouldPresentMainShell
    }
    OnboardingCompletionBridgeView {
        objectName: "bridge"
        anchors.fill: parent
        visible: stage.onScreen
        appState: stage.appState
        current: routes.routeName === "completionBridge"
    }
}
