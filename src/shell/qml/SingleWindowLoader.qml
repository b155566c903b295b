import QtQuick

// A SingleWindow made on its first opening and kept afterwards (so it opens where and as
// the user left it). `item` is null until then. The window's file is loaded by address
// then too: a Component naming its type would have the engine read the compiled code of
// the window and of everything it shows before the main window's first frame.
Loader {
    id: loader

    // The window's QML file.
    property url windowUrl

    active: false

    function open() {
        if (!active) {
            setSource(windowUrl, { visible: false })
            active = true
        }
        item.open(loader.Window.window)
    }
}
