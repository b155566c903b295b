import QtQuick
import Pellora

// The main shell as a screen of the root view, loaded by address when first shown (see
// SignInScreen): a signed-out start never reads the main window's code.
//
// The root view may make this screen ahead of its route, hidden and a slice at a time,
// while the account is being settled (see its route layers); the shell then waits to be
// shown before it starts anything (MainView.shown).
Item {
    id: screen

    // The root view that shows this screen. Handed in by its loader; read from the loader
    // too, since Qt 6.4 does not apply a loader's initial properties before the bindings of
    // a screen it makes asynchronously. The shell is made once it is known.
    property ContentView content: parent ? parent.routeContent : null
    // Whether the main shell's route is the root view's: false while made ahead.
    readonly property bool shown: !!content && content.rootRoute === "mainShell"

    // The shell fills a loader of its own rather than being the screen: the shell's size
    // handlers need its model, which a binding makes from the root view.
    Loader {
        anchors.fill: parent
        active: screen.content !== null
        sourceComponent: MainView {
            shell: screen.content.makeMainViewModel()
            shown: screen.shown
            // A model made by the root view lives as long as the shell is on screen.
            Component.onDestruction: if (!screen.content.mainViewModelFactory) shell.destroy()
        }
    }
}
