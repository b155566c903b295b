import QtQuick
import QtQuick.Controls
import Pellora
import Pellora.Core

// The main window: the whole client lives here. It carries the menus and the
// application-wide shortcuts, hosts the root view, and owns the single windows it opens
// (keyboard shortcuts, the tour, settings). Its object name marks it as the main window
// for MainWindowCoordinator, with which it registers how to bring it back.
PelloraWindow {
    id: window

    // Null until an update service exists (the "Check for Updates..." command waits on it).
    property QtObject updateService: null
    readonly property alias contentView: content
    readonly property alias shortcutHelpWindow: shortcutHelp
    readonly property alias featureTourWindow: featureTour
    readonly property alias settingsWindow: settings

    objectName: MainWindowCoordinator.identifier
    title: qsTr("Pellora")
    width: 1200
    height: 800
    minimumWidth: 900
    minimumHeight: 600
    visible: true

    function showMainWindow() {
        window.show()
        window.raise()
        window.requestActivate()
    }
    // "Show Pellora": bring the main window forward, bringing it back when it was closed.
    function openMainWindow() {
        MainWindowCoordinator.registerMainWindowCreation(showMainWindow)
        MainWindowCoordinator.activateOrCreateMainWindow()
    }

    Component.onCompleted: MainWindowCoordinator.registerMainWindowCreation(showMainWindow)

    menuBar: PelloraMenuBar {
        updateService: window.updateService
        onShowPelloraRequested: window.openMainWindow()
        onSettingsRequested: settings.open()
        onQuitRequested: Qt.quit()
        onKeyboardShortcutsRequested: shortcutHelp.open()
        onTourRequested: featureTour.open()
    }

    Shortcut {
        sequence: ShortcutCatalog.sequence("show-pellora")
        context: Qt.ApplicationShortcut
        onActivated: window.openMainWindow()
    }
    Shortcut {
        sequence: "Ctrl+,"
        context: Qt.ApplicationShortcut
        onActivated: settings.open()
    }
    Shortcut {
        sequence: StandardKey.Quit
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }

    MaintenanceNoticeObserver { id: maintenance }
    PendingAppleRevocationMessage { id: revocation }

    ContentView {
        id: content
        anchors.fill: parent
        authService: AuthService
        appState: AppState
        maintenanceNotice: maintenance.notice
        revocationNotice: revocation
        accountCatchUp: catchUp
    }

    AccountCatchUp { id: catchUp }

    ShortcutHelpWindow { id: shortcutHelp; visible: false }
    FeatureTourWindow { id: featureTour; visible: false }
    SettingsWindow { id: settings; visible: false }
}
