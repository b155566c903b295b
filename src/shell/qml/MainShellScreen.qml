import QtQuick
import Pellora

// The main shell as a screen of the root view, loaded by address when first shown (see
// SignInScreen): a signed-out start never reads the main window's code.
//
// The shell fills an item of its own rather than being the screen: the loader sizes its
// screen before any binding runs, and the shell's size handlers need its model, which a
// binding makes. Anchors apply once everything is made.
Item {
    id: screen

    // The root view that shows this screen.
    required property ContentView content

    // The keys as the shell comes on screen with none (see ContentView).
    function takeKeys() { mainView.takeKeys() }

    MainView {
        id: mainView
        anchors.fill: parent
        shell: screen.content.makeMainViewModel()
        // A model made by the root view lives as long as the shell is on screen.
        Component.onDestruction: if (!screen.content.mainViewModelFactory) shell.destroy()
    }
}
