import QtQuick
import QtQuick.Templates as T
import Pellora

// A button that draws nothing of its own: an icon, a link, a card or a capsule whose owner
// draws its look in it (children or a background) and reads `hovered` and `pressed`. Being a
// button, Tab reaches it, the window's press keys press it as a click does, and a reader
// hears a button named by `text` (or Accessible.name). The pointer shows a hand over it, and
// the keyboard's ring shows around it while the keys came to it by a key (`ring` to shape it).
T.AbstractButton {
    id: control

    property alias ring: focusRing

    padding: 0
    background: null
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    // A reader's press is a click.
    Accessible.onPressAction: if (enabled) clicked()

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    FocusRing {
        id: focusRing
        z: 1
        shown: control.visualFocus
        radius: 4
    }
}
