import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// A window that exists at most once: opening it while it is open brings it forward. The
// desktop's Close keys (Ctrl+W) close it, as they close a secondary window anywhere on Linux;
// no window manager's title bar is needed to put it away. Escape closes it too, unless a
// sheet, dialog or menu open in it has the keys: that takes its own Escape.
PelloraWindow {
    id: singleWindow

    // A link opened here that does not open is told here.
    InfoToastHost {
        enabled: singleWindow.active
    }

    Shortcut {
        sequences: [StandardKey.Close]
        onActivated: singleWindow.close()
    }
    KeyMonitor {
        enabled: singleWindow.visible
        window: singleWindow
        keys: [Qt.Key_Escape]
        yieldsToPopups: true
        onPressed: singleWindow.close()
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
