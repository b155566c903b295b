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

    SettingsDetailView {
        id: screen
        anchors.fill: parent
        model: SettingsViewModel { appState: AppState }
        appState: AppState
        updateService: window.updateService
        shown: window.visible
    }
}
