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

    // The window it was opened from, which takes the keys back as this one closes: a
    // desktop without a window manager to hand them on (or one that hands them elsewhere)
    // would leave no window with the keys.
    property Window opener: null
    onVisibleChanged: {
        if (!visible && opener && opener.visible)
            opener.requestActivate()
    }

    function open(from) {
        if (from !== undefined && from !== singleWindow)
            opener = from
        if (!visible)
            show()
        if (visibility === Window.Minimized)
            showNormal()
        raise()
        requestActivate()
    }
}
