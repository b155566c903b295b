import QtQuick
import Pellora
import Pellora.Core

// The onboarding as a screen of the root view, loaded by address when first shown (see
// SignInScreen). The wizard's state lives as long as the screen does.
OnboardingContainerView {
    // The root view that shows this screen (handed to every screen it loads by address).
    required property ContentView content

    wizard: OnboardingWizardViewModel {}
}
