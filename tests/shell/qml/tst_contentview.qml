import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 1200
    height: 800

    Component { id: authComponent; FakeAuthService {} }
    Component { id: storeComponent; FakeAppState {} }
    Component { id: catchUpComponent; FakeAccountCatchUp {} }
    Component { id: noticeComponent; FakeRevocationNotice {} }
    Component {
        id: viewComponent
        ContentView { anchors.fill: parent; sceneActive: false }
    }

    TestCase {
        name: "ContentView"
        when: windowShown

        property var auth: null
        property var store: null
        property var catchUp: null
        property var revocation: null

        readonly property var authenticationTask: ["cancelAccountSyncRetry", "cancelPendingCompletionRetry",
            "cancelAccountLoadDeadline", "resetAccountLoadRecovery", "refreshAccountBoundDraft",
            "startTrackedAuthenticatedCatchUp(false)"]

        function init() {
            auth = createTemporaryObject(authComponent, root)
            store = createTemporaryObject(storeComponent, root)
            catchUp = createTemporaryObject(catchUpComponent, root)
            revocation = createTemporaryObject(noticeComponent, root)
        }
        function make(properties) {
            const initial = { authService: auth, appState: store, accountCatchUp: catchUp, revocationNotice: revocation }
            for (const key in properties)
                initial[key] = properties[key]
            const view = createTemporaryObject(viewComponent, root, initial)
            tryVerify(() => catchUp.calls.length >= 7) // appearance: the maintenance check and the authentication task
            catchUp.reset()
            return view
        }
        // Lets a deferred authentication task run.
        function settle() { wait(0) }

        function test_routes_data() {
            const notice = { code: "maintenance_mode", title: "", message: "", retryAfterSeconds: null }
            return [
                { tag: "maintenance while signed out", notice: notice, signedIn: false, route: "maintenance" },
                { tag: "maintenance during onboarding", notice: notice, signedIn: true, onboarded: false, route: "maintenance" },
                { tag: "signed out", signedIn: false, onboarded: true, shell: true, route: "signedOut" },
                { tag: "account unresolved", signedIn: true, unresolved: true, onboarded: true, route: "resolvingAccount" },
                { tag: "onboarding unknown", signedIn: true, route: "resolvingAccount" },
                { tag: "not onboarded", signedIn: true, onboarded: false, route: "onboarding" },
                { tag: "bridge over shell", signedIn: true, onboarded: true, bridge: true, shell: true, route: "completionBridge" },
                { tag: "main shell", signedIn: true, onboarded: true, shell: true, route: "mainShell" },
                { tag: "tour", signedIn: true, onboarded: true, route: "tutorial" }
            ]
        }
        function test_routes(data) {
            auth.isAuthenticated = data.signedIn
            catchUp.accountLoadUnresolved = !!data.unresolved
            store.onboarded = data.onboarded
            store.hasPendingOnboardingCompletionBridge = !!data.bridge
            store.shouldPresentMainShell = !!data.shell
            const view = make({ maintenanceNotice: data.notice || null })
            compare(view.rootRoute, data.route)
            const layer = findChild(view, "route_" + data.route)
            verify(layer.active)
            verify(layer.item)
            compare(layer.opacity, 1)
        }

        function test_appearanceChecksMaintenanceAndRunsTheAuthenticationTask() {
            auth.isAuthenticated = true
            auth.authSessionRevision = 4
            const view = createTemporaryObject(viewComponent, root,
                                               { authService: auth, appState: store, accountCatchUp: catchUp })
            compare(view.authTaskKey, "true:4")
            compare(catchUp.calls, ["startMaintenanceRefreshIfAllowed"])
            settle()
            compare(catchUp.calls, ["startMaintenanceRefreshIfAllowed"].concat(authenticationTask))
        }

        function test_signingInRunsTheAuthenticationTaskAgain() {
            const view = make()
            compare(view.authTaskKey, "false:0")
            auth.isAuthenticated = true
            auth.authSessionRevision = 1
            compare(view.authTaskKey, "true:1")
            settle()
            compare(catchUp.calls, authenticationTask) // once, for both changes
        }

        function test_signingOutCancelsEverythingFirst() {
            auth.isAuthenticated = true
            const view = make()
            auth.isAuthenticated = false
            compare(catchUp.calls, ["cancelActiveAccountCatchUp", "cancelAccountSyncRetry",
                                    "cancelPendingCompletionRetry", "cancelAccountLoadDeadline"])
            settle()
            compare(catchUp.calls.slice(4), authenticationTask)
            compare(view.rootRoute, "signedOut")
        }

        function test_maintenanceStartsAndEnds() {
            auth.isAuthenticated = true
            catchUp.showAccountLoadFailure = true
            const view = make()
            verify(!catchUp.showAccountLoadFailure) // the authentication task reset it
            catchUp.showAccountLoadFailure = true
            view.maintenanceNotice = { code: "maintenance_mode", title: "A", message: "", retryAfterSeconds: 60 }
            compare(catchUp.calls, ["cancelActiveAccountCatchUp", "cancelAccountSyncRetry",
                                    "cancelPendingCompletionRetry", "cancelAccountLoadDeadline", "resetAccountLoadRecovery"])
            verify(!catchUp.showAccountLoadFailure)
            compare(view.rootRoute, "maintenance")

            // Another notice runs the cancellations again; the end of maintenance catches up.
            catchUp.reset()
            view.maintenanceNotice = { code: "maintenance_mode", title: "B", message: "", retryAfterSeconds: 60 }
            compare(catchUp.calls.length, 5)
            catchUp.reset()
            view.maintenanceNotice = null
            compare(catchUp.calls, ["startTrackedAuthenticatedCatchUp(false)"])
        }

        function test_activationChecksMaintenanceAndCatchesUp() {
            const view = make()
            view.sceneActive = true
            compare(catchUp.calls, ["startTrackedMaintenanceRefreshAndCatchUp"])
            view.sceneActive = false
            compare(catchUp.calls.length, 1)
        }

        function test_knownOnboardingStateStopsTheRetries_data() {
            return [
                { tag: "known, resolved", value: true, unresolved: false, calls: ["cancelAccountSyncRetry", "cancelAccountLoadDeadline"] },
                { tag: "known, false", value: false, unresolved: false, calls: ["cancelAccountSyncRetry", "cancelAccountLoadDeadline"] },
                { tag: "known, still unresolved", value: true, unresolved: true, calls: [] }
            ]
        }
        function test_knownOnboardingStateStopsTheRetries(data) {
            auth.isAuthenticated = true
            catchUp.accountLoadUnresolved = data.unresolved
            make()
            store.onboarded = data.value
            compare(catchUp.calls, data.calls)
        }

        function test_unknownAgainChangesNothing() {
            auth.isAuthenticated = true
            store.onboarded = true
            make()
            store.onboarded = undefined
            compare(catchUp.calls, [])
        }

        function test_pendingCompletionSchedulesItsRetry() {
            make()
            store.hasPendingServerCompletion = true
            compare(catchUp.calls, ["schedulePendingCompletionRetry"])
            store.hasPendingServerCompletion = false
            compare(catchUp.calls, ["schedulePendingCompletionRetry", "cancelPendingCompletionRetry"])
        }

        function test_retryOnTheResolvingScreen() {
            auth.isAuthenticated = true
            let finish
            catchUp.runResult = new Promise(resolve => finish = resolve)
            catchUp.showAccountLoadFailure = true
            const view = make()
            catchUp.showAccountLoadFailure = true
            const screen = findChild(view, "route_resolvingAccount").item
            verify(screen.showsFailure)
            mouseClick(findChild(screen, "resolving-account.retry"))
            compare(catchUp.calls, ["cancelAccountLoadDeadline", "resetAccountLoadRecovery", "markAccountLoadStarted",
                                    "scheduleAccountLoadDeadline", "startTrackedAuthenticatedCatchUp(true)"])
            verify(!screen.showsFailure) // back to loading at once
            verify(screen.isRetrying)
            finish()
            tryCompare(screen, "isRetrying", false)
        }

        function test_signOutOnTheResolvingScreen() {
            auth.isAuthenticated = true
            catchUp.showAccountLoadFailure = true
            const view = make()
            catchUp.showAccountLoadFailure = true
            mouseClick(findChild(findChild(view, "route_resolvingAccount").item, "resolving-account.sign-out"))
            compare(catchUp.calls.slice(0, 3), ["cancelActiveAccountCatchUp", "cancelAccountLoadDeadline", "resetAccountLoadRecovery"])
            compare(auth.callsNamed("signOut")[0].args, [false])
            verify(!catchUp.showAccountLoadFailure)
            compare(view.rootRoute, "signedOut")
        }

        function test_maintenanceCheckNowRunsTheRefreshWithCatchUp() {
            const view = make({ maintenanceNotice: { code: "m", title: "", message: "", retryAfterSeconds: 60 } })
            mouseClick(findChild(findChild(view, "route_maintenance").item, "checkButton"))
            compare(catchUp.calls, ["startTrackedMaintenanceRefreshAndCatchUp"])
        }

        function test_withoutTheCatchUpTheAccountStaysResolving() {
            auth.isAuthenticated = true
            store.onboarded = true
            const view = createTemporaryObject(viewComponent, root, { authService: auth, appState: store })
            compare(view.rootRoute, "tutorial")
            store.onboarded = undefined
            compare(view.rootRoute, "resolvingAccount")
            verify(!findChild(view, "route_resolvingAccount").item.showsFailure)
            view.signOutFromResolvingScreen()
            compare(auth.callsNamed("signOut")[0].args, [false])
        }

        function test_appleRevocationNotice() {
            revocation.message = "Open System Settings, select your Apple Account."
            const view = make()
            const dialog = findChild(view, "appleRevocationNotice")
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Finish Sign in with Apple Removal")
            compare(findChild(dialog, "revocationMessage").text, "Open System Settings, select your Apple Account.")
            mouseClick(findChild(dialog, "understandButton"))
            tryCompare(dialog, "visible", false)
            compare(revocation.message, "")
        }

        function test_noNoticeWithoutAStoredMessage() {
            const view = make()
            verify(!findChild(view, "appleRevocationNotice").visible)
        }
    }
}
