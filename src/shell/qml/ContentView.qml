import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Pellora
import Pellora.Core

// The root of the main window's content. It picks the one full-window screen to show from
// the application store, the sign-in and the account catch-up (RootRouteSelector), fades
// between screens, and starts, retries or cancels the account catch-up on the events that
// call for it: appearance, activation, maintenance starting or ending, sign-in changes,
// the onboarding state becoming known and an onboarding completion still owed to the
// server. It also shows the stored notice about removing Sign in with Apple by hand, and the
// one about a computer with no keyring.
//
// The catch-up is `accountCatchUp` (an AccountCatchUp; without one the account counts as
// settled and nothing is started).
Item {
    id: root

    property QtObject authService: null
    property QtObject appState: null
    // {code, title, message, retryAfterSeconds} or null (MaintenanceNoticeObserver.notice).
    property var maintenanceNotice: null
    property QtObject accountCatchUp: null
    // A PendingAppleRevocationMessage.
    property QtObject revocationNotice: null
    property bool sceneActive: ApplicationActivity.isActive
    // Builds the main shell's model each time the main shell comes on screen; without one,
    // a model over the shared services.
    property var mainViewModelFactory: null

    readonly property bool isAccountLoadUnresolved: !!accountCatchUp && !!accountCatchUp.accountLoadUnresolved
    readonly property bool showAccountLoadFailure: !!accountCatchUp && !!accountCatchUp.showAccountLoadFailure
    readonly property bool catchUpRunning: !!accountCatchUp && !!accountCatchUp.running
    readonly property string rootRoute: routes.routeName
    // The route whose screen is shown: the root route once it has settled for this turn.
    // A store operation changes the route's inputs one after another (the completion
    // bridge's "Start browsing" clears the bridge before it marks the tour done); only where
    // it ends is shown, and no screen is made for a state in between (a main shell made
    // before the tour counted as seen offered the tour at once).
    property string shownRoute: routes.routeName
    Binding on shownRoute {
        value: routes.routeName
        delayed: true
    }
    // The job list's first page goes out as the main shell is chosen, with the store's
    // operation over (the account's preferences in place and the browse filters seeded from
    // them) and before the shell's screens are made; the list takes the answer as its own.
    onShownRouteChanged: {
        if (shownRoute === "mainShell")
            MainShellFeedAhead.mainShellChosen()
        Qt.callLater(root.giveKeysToShownScreen)
    }
    // "true:4": signed in at session revision 4. A new key runs the authentication task again.
    readonly property string authTaskKey: (isAuthenticated ? "true" : "false") + ":"
                                          + (authService ? authService.authSessionRevision : 0)
    readonly property bool isAuthenticated: !!authService && !!authService.isAuthenticated
    readonly property var onboardedState: appState ? appState.onboarded : undefined
    readonly property bool hasPendingServerCompletion: !!appState && !!appState.hasPendingServerCompletion
    property bool hasAppeared: false

    RootRouteSelector {
        id: routes
        hasMaintenanceNotice: root.maintenanceNotice !== null && root.maintenanceNotice !== undefined
        isAuthenticated: root.isAuthenticated
        isAccountLoadUnresolved: root.isAccountLoadUnresolved
        onboarded: root.onboardedState === undefined ? null : root.onboardedState
        hasPendingOnboardingCompletionBridge: !!root.appState && !!root.appState.hasPendingOnboardingCompletionBridge
        shouldPresentMainShell: !!root.appState && !!root.appState.shouldPresentMainShell
    }

    // --- the catch-up's operations ---

    // Without a catch-up nothing runs; with one, a member it lacks is an error, never skipped.
    function catchUp(operation, args) {
        if (!accountCatchUp)
            return undefined
        return accountCatchUp[operation].apply(accountCatchUp, args || [])
    }
    function setShowAccountLoadFailure(value) {
        if (accountCatchUp)
            accountCatchUp.showAccountLoadFailure = value
    }

    // --- screen actions ---

    // Retry on the resolving screen: a fresh failure window from now, and the one catch-up
    // that forces the pending onboarding completion through.
    function retryAccountLoad() {
        catchUp("cancelAccountLoadDeadline")
        catchUp("resetAccountLoadRecovery")
        catchUp("markAccountLoadStarted")
        catchUp("scheduleAccountLoadDeadline")
        setShowAccountLoadFailure(false)
        return catchUp("startTrackedAuthenticatedCatchUp", [true])
    }
    function signOutFromResolvingScreen() {
        catchUp("cancelActiveAccountCatchUp")
        catchUp("cancelAccountLoadDeadline")
        catchUp("resetAccountLoadRecovery")
        setShowAccountLoadFailure(false)
        if (authService)
            authService.signOut(false)
    }
    function retryMaintenance() {
        return catchUp("startTrackedMaintenanceRefreshAndCatchUp")
    }

    // --- lifecycle handlers (change handlers act only after the view came on screen) ---

    function runAuthenticationTask() {
        catchUp("cancelAccountSyncRetry")
        catchUp("cancelPendingCompletionRetry")
        catchUp("cancelAccountLoadDeadline")
        catchUp("resetAccountLoadRecovery")
        setShowAccountLoadFailure(false)
        catchUp("refreshAccountBoundDraft")
        catchUp("startTrackedAuthenticatedCatchUp", [false])
    }
    function maintenanceNoticeDidChange() {
        if (maintenanceNotice !== null && maintenanceNotice !== undefined) {
            catchUp("cancelActiveAccountCatchUp")
            catchUp("cancelAccountSyncRetry")
            catchUp("cancelPendingCompletionRetry")
            catchUp("cancelAccountLoadDeadline")
            catchUp("resetAccountLoadRecovery")
            setShowAccountLoadFailure(false)
        } else {
            catchUp("startTrackedAuthenticatedCatchUp", [false])
        }
    }
    function authenticationDidChange() {
        if (isAuthenticated)
            return
        catchUp("cancelActiveAccountCatchUp")
        catchUp("cancelAccountSyncRetry")
        catchUp("cancelPendingCompletionRetry")
        catchUp("cancelAccountLoadDeadline")
    }
    function onboardingStateDidChange() {
        if (onboardedState === undefined || onboardedState === null || isAccountLoadUnresolved)
            return
        catchUp("cancelAccountSyncRetry")
        catchUp("cancelAccountLoadDeadline")
    }

    // The main shell's code, read ahead on the engine's loader thread once someone is signed
    // in: a signed-in start reads it while its window is made and first drawn and the
    // account is settled, instead of after. Started from a binding, so that the reading
    // begins with the view's first bindings rather than once all its screens are made. The
    // component is kept in a holder the binding does not depend on (reading it back would
    // make the binding its own dependency), parented to the view so the engine keeps what
    // it read.
    readonly property var mainShellAhead: ({ component: null })
    readonly property bool readsMainShellAhead: isAuthenticated && readMainShellAhead()
    function readMainShellAhead() {
        if (!mainShellAhead.component)
            mainShellAhead.component = Qt.createComponent(Qt.resolvedUrl(screenFiles.mainShell), Component.Asynchronous, root)
        return true
    }

    Component.onCompleted: {
        hasAppeared = true
        catchUp("startMaintenanceRefreshIfAllowed")
        Qt.callLater(runAuthenticationTask)
    }
    onSceneActiveChanged: {
        if (hasAppeared && sceneActive)
            catchUp("startTrackedMaintenanceRefreshAndCatchUp")
    }
    onMaintenanceNoticeChanged: if (hasAppeared) maintenanceNoticeDidChange()
    onAuthTaskKeyChanged: if (hasAppeared) Qt.callLater(runAuthenticationTask)
    onIsAuthenticatedChanged: {
        if (hasAppeared)
            authenticationDidChange()
    }
    onOnboardedStateChanged: if (hasAppeared) onboardingStateDidChange()
    onHasPendingServerCompletionChanged: {
        if (!hasAppeared)
            return
        if (hasPendingServerCompletion)
            catchUp("schedulePendingCompletionRetry")
        else
            catchUp("cancelPendingCompletionRetry")
    }

    // --- the keys ---

    function contains(ancestor, item) {
        for (let at = item; at; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }
    // The keys follow the screen shown, in the active window. A screen that came without
    // taking them (the main shell after the bridge's "Start browsing", the tour's last step or
    // a sign-in; the sign-in after Sign Out), or whose sheet closed with nothing to give them
    // back to, gets them at its own place for them (its `takeKeys()`) or at its first control,
    // with its ring: they are never left nowhere, nor on the screen that went away. Keys the
    // screen or a sheet over it holds stay where they are, and so do keys outside the screens
    // (the menu bar).
    function keysAreLost(window, screen) {
        const focused = window.activeFocusItem
        // None at all: the window is between losing the keys and its own giving them back
        // (as it comes forward again, or as an item takes them).
        if (!focused)
            return false
        if (focused === window.contentItem || focused === screen)
            return true
        if (contains(T.Overlay.overlay, focused))
            return false
        return !focused.visible || (contains(root, focused) && !contains(screen, focused))
    }
    function giveKeysToShownScreen() {
        const window = root.Window.window
        let screen = null
        for (let i = 0; i < screenLayers.count; ++i) {
            if (screenLayers.itemAt(i).current)
                screen = screenLayers.itemAt(i)
        }
        if (!window || !window.active || !screen || !screen.item || !keysAreLost(window, screen))
            return
        if (typeof screen.item.takeKeys === "function") {
            screen.item.takeKeys()
            return
        }
        const first = screen.nextItemInFocusChain(true)
        if (first && contains(screen, first))
            first.forceActiveFocus(Qt.TabFocusReason)
    }
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() { Qt.callLater(root.giveKeysToShownScreen) }
        function onActiveChanged() { Qt.callLater(root.giveKeysToShownScreen) }
    }

    // --- screens ---

    Rectangle {
        anchors.fill: parent
        color: Theme.bgBase
    }

    Component {
        id: resolvingScreen
        ResolvingAccountView {
            showsFailure: root.showAccountLoadFailure
            retryAction: root.retryAccountLoad
            signOutAction: root.signOutFromResolvingScreen
            retryRunning: root.catchUpRunning
        }
    }
    Component {
        id: sharedMainViewModel
        MainViewModel {}
    }
    function makeMainViewModel() {
        return mainViewModelFactory ? mainViewModelFactory() : sharedMainViewModel.createObject(root)
    }

    // The large screens are files loaded by address when first shown, each handed this view
    // as `content`: a Component naming their types would have the engine read the compiled
    // code of every screen, and of all they use, before the first window could show (a
    // signed-out start would read the whole main window, a signed-in one the whole sign-in
    // and onboarding). The small ones are Components.
    readonly property var screenFiles: ({
        maintenance: "MaintenanceScreen.qml", signedOut: "SignInScreen.qml",
        onboarding: "OnboardingScreen.qml", mainShell: "MainShellScreen.qml", tutorial: "FeatureTutorialScreen.qml",
        completionBridge: "CompletionBridgeScreen.qml"
    })
    readonly property var screens: ({
        resolvingAccount: resolvingScreen
    })

    // One layer per route. The current one fades in and the previous one fades out over
    // 0.24 s; the resolving screen comes and goes without a fade of its own.
    Repeater {
        id: screenLayers
        model: ["maintenance", "signedOut", "resolvingAccount", "onboarding", "completionBridge", "mainShell", "tutorial"]
        delegate: Loader {
            required property string modelData
            readonly property bool current: root.shownRoute === modelData

            objectName: "route_" + modelData
            width: root.width
            height: root.height
            opacity: current ? 1 : 0
            visible: opacity > 0
            active: current || opacity > 0

            Component.onCompleted: {
                const file = root.screenFiles[modelData]
                if (file)
                    setSource(Qt.resolvedUrl(file), { content: root })
                else
                    sourceComponent = root.screens[modelData]
            }

            Behavior on opacity {
                enabled: modelData !== "resolvingAccount"
                NumberAnimation { duration: 240; easing.type: Easing.Bezier; easing.bezierCurve: Theme.easeInOutCurve }
            }
        }
    }

    // After Sign in with Apple was removed by hand.
    RootNotice {
        pending: !!root.revocationNotice && root.revocationNotice.isPending
        dialogName: "appleRevocationNotice"
        title: qsTr("Finish Sign in with Apple Removal")
        message: root.revocationNotice ? root.revocationNotice.message : ""
        onRead: if (root.revocationNotice) root.revocationNotice.acknowledge()
    }
    // Every screen but the main shell, which has its own.
    InfoToastHost {
        enabled: root.shownRoute !== "mainShell"
    }
    // At the first sign-in of a run on a computer with no keyring, or none the app can reach;
    // and while the keyring does not answer (the start went on signed out, or a change of the
    // sign-in waits to be saved).
    RootNotice {
        pending: !!root.authService && root.authService.noKeyringNotice.length > 0
        dialogName: "noKeyringNotice"
        title: root.authService ? root.authService.noKeyringNoticeTitle : ""
        message: root.authService ? root.authService.noKeyringNotice : ""
        onRead: if (root.authService) root.authService.acknowledgeNoKeyringNotice()
    }
}
