import QtQuick
import QtQuick.Controls.Basic

// A window that exists at most once: opening it while it is open brings it forward.
PelloraWindow {
    id: window

    function open() {
        if (!visible)
            show()
        if (visibility === Window.Minimized)
            showNormal()
        raise()
        requestActivate()
    }
}
