import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The settings screen, in the settings window and in the main window's settings section:
// the discovery summary and its control room, the job functions, the AI connector, the
// connections import, notifications, privacy, the tour replay, updates, the developer
// preview, the account and the about links. Every change saves itself (SettingsViewModel).
// It acts while `shown`; the entry effect runs once per showing, and not under reduced
// motion.
Rectangle {
    id: screen

    required property SettingsViewModel model
    // Whether the screen is on screen; its host decides.
    property bool shown: false
    // The store the control room and the tour replay report to.
    property QtObject appState: null
    property QtObject updateService: null
    // The sign-in the screen serves: when its account leaves, what is open on it goes too.
    property QtObject auth: AuthService
    property bool didAnimateIn: false
    readonly property bool reducedMotion: MotionPreferences.prefersReducedMotion
    readonly property alias scroller: scroller

    objectName: "settings.screen"
    color: Theme.bgBase

    onShownChanged: shown ? appear() : disappear()
    Component.onCompleted: if (shown) appear()
    Component.onDestruction: if (model) model.disappear()

    function appear() {
        model.appear()
        entrance.stop()
        if (reducedMotion) {
            didAnimateIn = true
            column.opacity = 1
            column.offset = 0
        } else {
            didAnimateIn = true
            entrance.start()
        }
        showRequestedCard()
    }
    function disappear() {
        entrance.stop()
        model.disappear()
        didAnimateIn = false
        column.opacity = reducedMotion ? 1 : 0.93
        column.offset = reducedMotion ? 0 : 8
    }
    // Scrolls `item`, a control of the screen, into view.
    function ensureVisible(item) {
        const top = item.mapToItem(column, 0, 0).y + column.y
        const bottom = top + item.height
        const maximum = Math.max(0, scroller.contentHeight - scroller.height)
        if (top < scroller.contentY)
            scroller.contentY = Math.max(0, top - 12)
        else if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(maximum, bottom - scroller.height + 12)
    }
    // The card someone asked this window's screen to open at (SettingsNavigation), at the top.
    function showRequestedCard() {
        const card = SettingsNavigation.takeRequestedCard(screen.Window.window)
        const target = card === "jobFunctions" ? jobFunctions
                     : card === "notifications" ? notifications
                     : card === "discoveryFilters" ? discovery : null
        if (!target)
            return
        // A screen just made or shown has not laid its cards out yet (a layout places them at
        // its next polish): lay them out now, so the card's place is known.
        column.ensurePolished()
        const top = target.mapToItem(column, 0, 0).y + column.y
        const maximum = Math.max(0, scroller.contentHeight - scroller.height)
        scroller.contentY = Math.min(maximum, Math.max(0, top - 12))
    }

    Connections {
        target: SettingsNavigation
        enabled: screen.shown
        function onRequestedCardChanged() {
            if (SettingsNavigation.requestedCard.length > 0)
                screen.showRequestedCard()
        }
    }
    // A kept screen (the settings window's) would otherwise show the next account the last
    // one's control room, import, tour replay or alert, and its Done would save the last
    // account's filters onto the next. Heard while hidden too: the settings window may have
    // closed at the same sign-out before this is told.
    function forgetAccount() {
        controlRoom.active = false
        importSheet.close()
        tourReplay.close()
        model.forgetAccount()
    }
    Connections {
        target: screen.auth
        function onIsAuthenticatedChanged() {
            if (!screen.auth.isAuthenticated)
                screen.forgetAccount()
        }
    }
    // Tab moves through the cards; the one it reaches scrolls into view. Only for focus the
    // keys moved: a click lands on what shows, and scrolling would move it from under the
    // pointer (as FocusInView does).
    readonly property bool keysMovedFocus: InputModality.keyboard
    Connections {
        target: screen.Window.window
        enabled: screen.shown && screen.keysMovedFocus
        function onActiveFocusItemChanged() {
            const item = screen.Window.activeFocusItem
            let ancestor = item
            while (ancestor && ancestor !== column)
                ancestor = ancestor.parent
            if (ancestor)
                screen.ensureVisible(item)
        }
    }

    ParallelAnimation {
        id: entrance
        NumberAnimation { target: column; property: "opacity"; from: 0.93; to: 1; duration: 240; easing.type: Easing.OutCubic }
        NumberAnimation { target: column; property: "offset"; from: 8; to: 0; duration: 240; easing.type: Easing.OutCubic }
    }

    Flickable {
        id: scroller
        objectName: "settings.scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 60
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            property real offset: screen.reducedMotion ? 0 : 8
            x: Math.max(24, (scroller.width - width) / 2)
            y: 20 + offset
            width: Math.max(0, Math.min(720, scroller.width - 48))
            opacity: screen.reducedMotion ? 1 : 0.93
            spacing: 24

            SettingsHeader {
                Layout.fillWidth: true
                model: screen.model
            }
            SettingsDiscoveryCard {
                id: discovery
                objectName: "settings.discovery"
                Layout.fillWidth: true
                model: screen.model
                onOpenFilters: controlRoom.active = true
            }
            SettingsJobFunctionsSection {
                id: jobFunctions
                objectName: "settings.job-functions"
                Layout.fillWidth: true
                model: screen.model
            }
            SettingsConnectAICard {
                objectName: "settings.connect-ai"
                Layout.fillWidth: true
                model: screen.model
            }
            SettingsConnectionsCard {
                objectName: "settings.connections"
                Layout.fillWidth: true
                onOpenImport: importSheet.present()
            }
            SettingsNotificationSection {
                id: notifications
                objectName: "settings.notifications"
                Layout.fillWidth: true
                model: screen.model
                shown: screen.shown
                didAnimateIn: screen.didAnimateIn
                signedIn: screen.auth ? screen.auth.isAuthenticated : false
            }
            SettingsPrivacyCard {
                objectName: "settings.privacy"
                Layout.fillWidth: true
                model: screen.model
            }
            SettingsTourCard {
                objectName: "settings.tour"
                Layout.fillWidth: true
                onReplay: {
                    screen.model.recordTutorialReplayClicked()
                    tourReplay.open()
                }
            }
            SettingsUpdatesCard {
                objectName: "settings.updates"
                Layout.fillWidth: true
                model: screen.model
                updateService: screen.updateService
            }
            SettingsDeveloperPreviewSection {
                objectName: "settings.developer"
                Layout.fillWidth: true
                model: screen.model
            }
            SettingsAccountSection {
                objectName: "settings.account"
                Layout.fillWidth: true
            }
            SettingsAboutSection {
                objectName: "settings.about"
                Layout.fillWidth: true
                model: screen.model
            }
        }
    }

    // The control room, made for each opening from the saved preferences and the session
    // filters; its commits reach the store, which the screen follows.
    Loader {
        id: controlRoom
        objectName: "settings.control-room"
        active: false
        // Its sheet closes before the room goes: closing, it gives the keys back to the button
        // that opened it.
        function dismiss() {
            if (item && item.sheet.visible)
                item.sheet.close()
            active = false
        }
        sourceComponent: FilterControlRoomView {
            model: FilterControlRoomModel { appState: screen.appState ? screen.appState : AppState }
            onDismissed: controlRoom.dismiss()
        }
    }

    // The connections import, with a fresh controller for each opening.
    NetworkImportSheet {
        id: importSheet
        objectName: "settings.import-sheet"
        function present() {
            if (visible)
                return
            controller = importController.createObject(importSheet)
            open()
        }
        onClosed: {
            const finished = controller
            controller = null
            if (finished) {
                finished.cancel()
                finished.destroy()
            }
        }
    }
    Component {
        id: importController
        NetworkImportController {}
    }

    FeatureTutorialReplayPopup {
        id: tourReplay
        objectName: "settings.tour-replay"
        appState: screen.appState ? screen.appState : AppState
        entrySource: "settings"
        minimumWidth: 720
        minimumHeight: 680
        onReplayFinished: close()
    }
}
