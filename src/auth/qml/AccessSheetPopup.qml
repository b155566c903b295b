import QtQuick
import QtQuick.Controls
import Pellora

// Presents the access sheet over the window while the authentication service asks for it.
// Any way of closing it (its close button, Escape, a click outside) clears the service's
// flag; each presentation builds a fresh sheet with empty fields.
Popup {
    id: popup

    property QtObject auth: null  // an AuthServiceBridge
    property string mode: "invite"

    signal modeChosen(string mode)

    readonly property Item sheet: loader.item

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    visible: !!auth && auth.presentsInvite
    onClosed: if (auth && auth.presentsInvite) auth.setPresentsInvite(false)

    background: Item {}
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }

    contentItem: Loader {
        id: loader
        active: popup.visible
        sourceComponent: PelloraAccessSheet {
            width: 460
            auth: popup.auth
            mode: popup.mode
            onModeChosen: (mode) => popup.modeChosen(mode)
            onDismissRequested: popup.close()
        }
    }
}
