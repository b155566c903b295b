import QtQuick
import Pellora

// The sign-in as the root view's signed-out screen. A file of its own, which the root view
// loads by address only when the screen is first shown: naming SignInView in the root view
// would make the first window wait for its compiled code and that of everything it uses.
SignInView {
    // The root view that shows this screen.
    required property ContentView content

    authService: content.authService
}
