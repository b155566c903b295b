import QtQuick
import Pellora
import Pellora.Core

// The settings window. Its screen acts while the window is shown; signing out (or deleting
// the account) closes it, since its settings belong to the account that left.
SingleWindow {
    id: window

    property QtObject updateService: UpdateService
    // Whether the updater's alert shows here rather than in the main window.
    property bool hostsUpdateAlert: false
    readonly property alias screen: screen

    objectName: "settings"
    title: qsTr("Settings")
    width: 720
    height: 760
    contentMinimumSize: Qt.size(720, 760)

    Connections {
        target: AuthService
        function onIsAuthenticatedChanged() {
            if (!AuthService.isAuthenticated)
                window.close()
        }
    }

    // Made the first time this window shows an alert, and kept.
    Loader {
        id: updateAlert
        active: false
        sourceComponent: UpdateAlertDialog {
            service: window.hostsUpdateAlert ? window.updateService : null
        }
    }
    onHostsUpdateAlertChanged: if (hostsUpdateAlert) updateAlert.active = true

    // Opened, the keys go to the screen's first control: a reader hears a control of the
    // screen, not the bare window. They are given again as the window first comes forward,
    // whose activation hands them back without the ring that opening by the keys should
    // show. Closed, the window lets go of them (the whole window's, from its root item):
    // hidden, it would otherwise still report its last control as the place of the keys.
    // That is done as it closes, while it is whole: the window turns invisible again as it is
    // taken apart, when its screen may no longer be read.
    property bool opening: false
    function giveKeysToFirstControl() {
        const first = screen.nextItemInFocusChain(true)
        for (let at = first; at; at = at.parent) {
            if (at !== screen)
                continue
            // Keys it holds already keep the reason they came with, which draws no ring.
            if (first.activeFocus && InputModality.keyboard && first.visualFocus === false)
                first.focusReason = Qt.TabFocusReason
            else
                InputModality.giveKeys(first)
            return
        }
    }
    onVisibleChanged: {
        if (!visible)
            return
        opening = true
        giveKeysToFirstControl()
    }
    onClosing: {
        opening = false
        let root = screen
        while (root.parent)
            root = root.parent
        root.focus = false
    }
    onActiveChanged: {
        // Once the window's own focus-in, which comes with its activation, is over.
        if (active && opening) {
            opening = false
            Qt.callLater(giveKeysToFirstControl)
        }
    }

    SettingsDetailView {
        id: screen
        anchors.fill: parent
        model: SettingsViewModel { appState: AppState }
        appState: AppState
        updateService: window.updateService
        shown: window.visible
    }
}
