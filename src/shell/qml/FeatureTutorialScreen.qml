import QtQuick
import Pellora
import Pellora.Core

// The first-run feature tour as a screen of the root view, loaded by address when first
// shown (see SignInScreen). Completing or skipping it only tells the store; the root route
// then replaces it by the main shell.
FeatureTutorialView {
    // The root view that shows this screen.
    required property ContentView content

    appState: content.appState
    isReplay: false
    entrySource: "onboarding"
}
