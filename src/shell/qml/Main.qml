import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The main window: the whole client lives here. It carries the menus and the
// application-wide shortcuts, hosts the root view, and owns the single windows it opens
// (keyboard shortcuts, the tour, settings). Its object name marks it as the main window
// for MainWindowCoordinator, with which it registers how to bring it back.
//
// The single windows are made the first time they are opened and kept from then on: none
// of them is needed to show the first frame, and most sessions never open them.
PelloraWindow {
    id: window

    // The update service: the "Check for Updates..." command and the updater's alerts.
    property QtObject updateService: UpdateService
    readonly property alias contentView: content
    // Each null until first opened.
    readonly property alias shortcutHelpWindow: shortcutHelp.item
    readonly property alias featureTourWindow: featureTour.item
    readonly property alias settingsWindow: settings.item

    objectName: MainWindowCoordinator.identifier
    title: qsTr("Pellora")
    width: 1200
    height: 800
    contentMinimumSize: Qt.size(900, 600)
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
        id: menus
        updateService: window.updateService
        onShowPelloraRequested: window.openMainWindow()
        onSettingsRequested: window.openSettings()
        onQuitRequested: Qt.quit()
        onKeyboardShortcutsRequested: window.openShortcutHelp()
        onTourRequested: window.openFeatureTour()
    }

    Shortcut {
        sequence: ShortcutCatalog.sequence("show-pellora")
        context: Qt.ApplicationShortcut
        onActivated: window.openMainWindow()
    }
    // Settings opens a window of its own, which must not stand over a sheet holding this
    // window: the sheet holds back the menus (and their mnemonics), but not this key, which
    // works from every window.
    Shortcut {
        sequence: "Ctrl+,"
        context: Qt.ApplicationShortcut
        enabled: !menus.hidden
        onActivated: window.openSettings()
    }
    Shortcut {
        sequence: StandardKey.Quit
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }

    MaintenanceNoticeObserver { id: maintenance }
    PendingAppleRevocationMessage { id: revocation }

    // While a sheet or dialog holds the window, a screen reader finds only it, as a mouse does.
    AccessibleScope {
        anchors.fill: parent

        ContentView {
            id: content
            anchors.fill: parent
            authService: AuthService
            appState: AppState
            maintenanceNotice: maintenance.notice
            revocationNotice: revocation
            accountCatchUp: catchUp
        }
    }

    AccountCatchUp { id: catchUp }

    // The updater's alerts show in the window the user is in as they come, as an alert of
    // the whole application would: the settings window when it is the active one (Check Now
    // pressed there), the main window otherwise. Closing the settings window over its alert
    // hands the alert to the main window.
    readonly property bool settingsHostsUpdateAlert: updateAlerts.inSettings && !!settings.item && settings.item.visible
    // Made the first time the main window has an alert, and kept.
    Loader {
        id: updateAlerts
        readonly property bool alerting: !!window.updateService && !!window.updateService.hasAlert
        property bool inSettings: false
        active: false
        function makeWhenAlerting() {
            if (!alerting || active || window.settingsHostsUpdateAlert)
                return
            setSource(Qt.resolvedUrl("UpdateAlerts.qml"), { host: window })
            active = true
        }
        onAlertingChanged: {
            if (alerting)
                inSettings = !!settings.item && settings.item.visible && settings.item.active
            makeWhenAlerting()
        }
        Component.onCompleted: makeWhenAlerting()
    }
    onSettingsHostsUpdateAlertChanged: updateAlerts.makeWhenAlerting()
    Binding {
        target: settings.item
        when: !!settings.item
        property: "updateService"
        value: window.updateService
    }
    Binding {
        target: settings.item
        when: !!settings.item
        property: "hostsUpdateAlert"
        value: window.settingsHostsUpdateAlert
    }
    Connections {
        target: window.updateService
        ignoreUnknownSignals: true
        // An offer the user asked about comes to the front.
        function onActivationRequested() { window.showMainWindow() }
    }

    function openShortcutHelp() { shortcutHelp.open() }
    function openFeatureTour() { featureTour.open() }
    function openSettings() { settings.open() }

    SingleWindowLoader { id: shortcutHelp; windowUrl: Qt.resolvedUrl("ShortcutHelpWindow.qml") }
    SingleWindowLoader { id: featureTour; windowUrl: Qt.resolvedUrl("FeatureTourWindow.qml") }
    SingleWindowLoader { id: settings; windowUrl: Qt.resolvedUrl("SettingsWindow.qml") }
}
