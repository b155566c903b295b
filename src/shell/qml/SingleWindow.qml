import QtQuick
import QtQuick.Controls.Basic

// A window that exists at most once: opening it while it is open brings it forward. The
// desktop's Close keys (Ctrl+W) close it, as they close a secondary window anywhere on Linux;
// no window manager's title bar is needed to put it away.
PelloraWindow {
    id: window

    Shortcut {
        sequences: [StandardKey.Close]
        onActivated: window.close()
    }

    function open() {
        if (!visible)
            show()
        if (visibility === Window.Minimized)
            showNormal()
        raise()
        requestActivate()
    }
}
