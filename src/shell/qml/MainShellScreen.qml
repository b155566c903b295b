import QtQuick
import Pellora

// The main shell as a screen of the root view, loaded by address when first shown (see
// SignInScreen): a signed-out start never reads the main window's code.
//
// The shell fills an item of its own rather than being the screen: the loader sizes its
// screen before any binding runs, and the shell's size handlers need its model, which a
// binding makes. Anchors apply once everything is made.
//
// The root view may make this screen ahead of its route, hidden, while the account is being
// settled (ContentView.makesMainShellAhead); the shell then waits to be shown before it
// starts anything.
Item {
    id: screen

    // The root view that shows this screen.
    required property ContentView content
    // Whether the main shell's route is the root view's: false while made ahead.
    readonly property bool shown: content.rootRoute === "mainShell"

    MainView {
        anchors.fill: parent
        shell: screen.content.makeMainViewModel()
        shown: screen.shown
        // A model made by the root view lives as long as the shell is on screen.
        Component.onDestruction: if (!screen.content.mainViewModelFactory) shell.destroy()
    }
}
