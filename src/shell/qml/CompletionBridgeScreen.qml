import QtQuick
import Pellora

// The onboarding's completion bridge as the root view's screen, loaded by address when
// first shown (most starts never show it).
OnboardingCompletionBridgeView {
    // The root view that shows this screen.
    required property ContentView content

    appState: content.appState
    current: content.shownRoute === "completionBridge"
}
