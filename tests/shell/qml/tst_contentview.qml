import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtTest
import Pellora
import Pellora.Core
import "ShellTestSteps.js" as Steps

// The root view over the real sign-in, application store, account catch-up and revocation
// notice (the runner's `testWorld`), talking to the loopback backend.
Item {
    id: root
    width: 1200
    height: 800

    Component {
        id: viewComponent
        ContentView {
            anchors.fill: parent
            sceneActive: false
            mainViewModelFactory: () => testWorld.makeMainViewModel()
        }
    }

    // Any sheet of a screen, modal and taking the keys as it opens.
    Component {
        id: laterSheet
        Dialog {
            parent: T.Overlay.overlay
            modal: true
            focus: true
            contentItem: Button { text: "Later"; focus: true }
        }
    }

    Component {
        id: loadSpy
        SignalSpy { signalName: "loaded" }
    }

    TestCase {
        name: "ContentView"
        when: windowShown

        property var auth: null
        property var store: null
        property var catchUp: null

        readonly property var maintenance: ({ code: "maintenance_mode", title: "Down", message: "", retryAfterSeconds: 60 })

        function init() {
            auth = testWorld.resetAuthService()
        }
        // A store over `stored` settings, then the view over the world's services.
        function make(stored, properties) {
            testWorld.resetShell(stored || {})
            store = testWorld.appState
            catchUp = testWorld.accountCatchUp
            Steps.answerNoMaintenance(testWorld)
            const initial = { authService: auth, appState: store, accountCatchUp: catchUp,
                              revocationNotice: testWorld.revocationNotice }
            for (const key in properties)
                initial[key] = properties[key]
            return createTemporaryObject(viewComponent, root, initial)
        }
        function signedInView(onboarded, stored, properties) {
            Steps.answerAccount(testWorld, onboarded)
            Steps.signIn(this, testWorld)
            return make(stored, properties)
        }
        function screen(view, route) {
            const layer = findChild(view, "route_" + route)
            verify(layer, route)
            return layer.item
        }

        function test_routes_data() {
            return [
                { tag: "maintenance while signed out", maintenance: true, signedIn: false, route: "maintenance" },
                { tag: "maintenance during onboarding", maintenance: true, signedIn: true, onboarded: false, route: "maintenance" },
                { tag: "signed out", signedIn: false, route: "signedOut" },
                { tag: "account still loading", signedIn: true, held: true, route: "resolvingAccount" },
                { tag: "not onboarded", signedIn: true, onboarded: false, route: "onboarding" },
                { tag: "tour not taken", signedIn: true, onboarded: true, stored: { onboarded: true, featureTutorialCompleted: false }, route: "tutorial" },
                { tag: "completion bridge pending", signedIn: true, onboarded: true, stored: { onboarded: true, completionBridgePending: true }, route: "completionBridge" },
                { tag: "main shell", signedIn: true, onboarded: true, route: "mainShell" }
            ]
        }
        function test_routes(data) {
            if (data.held)
                Steps.holdAccount(testWorld, true, "account")
            else
                Steps.answerAccount(testWorld, !!data.onboarded)
            if (data.signedIn)
                Steps.signIn(this, testWorld)
            const view = make(data.stored, { maintenanceNotice: data.maintenance ? maintenance : null })
            tryCompare(view, "rootRoute", data.route)
            const layer = findChild(view, "route_" + data.route)
            // The shown route follows the route on the turn after, with whatever state the
            // route settles on in between.
            tryVerify(() => layer.active && layer.item)
            tryCompare(layer, "opacity", 1)
            testWorld.release("account")
        }

        // The app-wide information toast (a link that did not open, for one) is shown on every
        // screen: by the main shell where it is shown, by the root view on the others (the
        // sign-in's Terms and Privacy Policy), once each time.
        function test_theInformationToastHasAHostOnEveryScreen_data() {
            return [
                { tag: "signed out", signedIn: false, route: "signedOut", host: "shell.info-toast" },
                { tag: "not onboarded", signedIn: true, onboarded: false, route: "onboarding", host: "shell.info-toast" },
                { tag: "main shell", signedIn: true, onboarded: true, route: "mainShell", host: "mainwindow.info-toast" }
            ]
        }
        function test_theInformationToastHasAHostOnEveryScreen(data) {
            Steps.answerAccount(testWorld, !!data.onboarded)
            if (data.signedIn)
                Steps.signIn(this, testWorld)
            const view = make()
            tryCompare(view, "rootRoute", data.route)
            const layer = findChild(view, "route_" + data.route)
            tryVerify(() => layer.active && layer.item)
            const words = "Couldn't open that link: no app on this computer took it."
            AppEvents.pelloraInfoToast({ message: words })
            const toast = findChild(view, data.host)
            verify(toast, data.host)
            tryVerify(() => toast.visible)
            compare(toast.message, words)
            const rootHost = findChild(view, "shell.info-toast")
            if (data.host !== "shell.info-toast")
                verify(!rootHost || !rootHost.visible, "a second toast over the main shell's")
        }

        // The bridge after an onboarding completion owed to the server holds until the
        // person picks a way on: browsing opens the main shell, the tour the tutorial.
        function test_completionBridgeLeadsOn_data() {
            return [
                { tag: "start browsing", action: "startBrowsingAfterOnboardingBridge", route: "mainShell" },
                { tag: "take the tour", action: "startFeatureTutorialAfterOnboardingBridge", route: "tutorial" }
            ]
        }
        function test_completionBridgeLeadsOn(data) {
            const view = signedInView(true, { onboarded: true, featureTutorialCompleted: false, completionBridgePending: true })
            tryCompare(view, "rootRoute", "completionBridge")
            tryCompare(store, "onboarded", true) // the catch-up read the account and kept the bridge
            verify(testWorld.settle())
            compare(view.rootRoute, "completionBridge")
            const bridge = screen(view, "completionBridge")
            verify(bridge)
            // The store's call changes the route's inputs one after another; no screen of
            // a state in between is made (a main shell made before the tour counts as seen
            // would offer the tour at once).
            const passing = data.route === "mainShell" ? "tutorial" : "mainShell"
            const madeBetween = loadSpy.createObject(view, { target: findChild(view, "route_" + passing) })
            store[data.action]()
            tryCompare(view, "rootRoute", data.route)
            verify(!store.hasPendingOnboardingCompletionBridge)
            tryVerify(() => screen(view, data.route) !== null)
            compare(madeBetween.count, 0, passing + " was made on the way to " + data.route)
        }

        function test_appearanceChecksMaintenanceAndCatchesUp() {
            Steps.answerAccount(testWorld, true)
            Steps.signIn(this, testWorld)
            const readsBefore = Steps.accountReads(testWorld)
            const view = make()
            compare(view.authTaskKey, "true:" + auth.authSessionRevision)
            tryCompare(store, "onboarded", true) // the catch-up read the account
            verify(Steps.accountReads(testWorld) > readsBefore)
            tryVerify(() => Steps.maintenanceChecks(testWorld) === 1)
            compare(view.rootRoute, "mainShell")
        }

        // The main shell's code is read ahead only for someone signed in: from the view's
        // making on a signed-in start, from the sign-in otherwise.
        function test_mainShellReadAheadOnceSignedIn() {
            Steps.answerAccount(testWorld, true)
            const view = make()
            compare(view.mainShellAhead.component, null)
            Steps.signIn(this, testWorld)
            verify(view.mainShellAhead.component)
            verify(String(view.mainShellAhead.component.url).endsWith("MainShellScreen.qml"))
            tryCompare(view, "rootRoute", "mainShell")
        }
        function test_signedInStartReadsTheMainShellAhead() {
            const view = signedInView(true)
            verify(view.mainShellAhead.component)
            tryCompare(view, "rootRoute", "mainShell")
        }

        function test_signingInCatchesUp() {
            Steps.answerAccount(testWorld, false)
            const view = make()
            compare(view.rootRoute, "signedOut")
            compare(Steps.accountReads(testWorld), 0)
            Steps.signIn(this, testWorld)
            tryCompare(view, "rootRoute", "onboarding")
            compare(store.onboarded, false)
        }

        function test_signingOutEndsTheCatchUp() {
            Steps.holdAccount(testWorld, true, "account")
            Steps.signIn(this, testWorld)
            const view = make()
            tryCompare(catchUp, "running", true)
            compare(view.rootRoute, "resolvingAccount")
            auth.signOut(false)
            tryCompare(catchUp, "running", false)
            compare(view.rootRoute, "signedOut")
            testWorld.release("account")
            verify(testWorld.settle())
            compare(store.onboarded, undefined) // the late answer changed nothing
        }

        function test_maintenanceEndsTheCatchUpAndItsEndCatchesUp() {
            Steps.holdAccount(testWorld, true, "account")
            Steps.signIn(this, testWorld)
            const view = make()
            tryCompare(catchUp, "running", true)
            catchUp.showAccountLoadFailure = true
            view.maintenanceNotice = maintenance
            compare(view.rootRoute, "maintenance")
            tryCompare(catchUp, "running", false)
            verify(!catchUp.showAccountLoadFailure)

            testWorld.release("account")
            Steps.answerAccount(testWorld, true)
            const readsBefore = Steps.accountReads(testWorld)
            view.maintenanceNotice = null
            tryVerify(() => Steps.accountReads(testWorld) > readsBefore)
            tryCompare(view, "rootRoute", "mainShell")
        }

        function test_activationChecksMaintenance() {
            const view = make()
            tryVerify(() => Steps.maintenanceChecks(testWorld) === 1) // on appearance
            view.sceneActive = true
            tryVerify(() => Steps.maintenanceChecks(testWorld) === 2)
            view.sceneActive = false
            verify(testWorld.settle())
            compare(Steps.maintenanceChecks(testWorld), 2)
        }

        function test_failedAccountReadsRetryUntilTheAccountIsKnown() {
            Steps.failAccount(testWorld)
            Steps.signIn(this, testWorld)
            const view = make()
            tryVerify(() => !catchUp.running)
            const failedReads = Steps.accountReads(testWorld)
            compare(view.rootRoute, "resolvingAccount")

            Steps.answerAccount(testWorld, true)
            testWorld.advanceClock(5) // the quiet retry
            tryCompare(view, "rootRoute", "mainShell")
            verify(Steps.accountReads(testWorld) > failedReads)

            // Known now: no more retries however long the app runs.
            tryVerify(() => !catchUp.running)
            const settledReads = Steps.accountReads(testWorld)
            testWorld.advanceClock(60)
            verify(testWorld.settle())
            compare(Steps.accountReads(testWorld), settledReads)
        }

        function test_retryOnTheResolvingScreen() {
            Steps.failAccount(testWorld)
            Steps.signIn(this, testWorld)
            const view = make()
            tryVerify(() => !catchUp.running)
            // Time passes, a second at a time, each second's requests answered before the
            // next, until the failures have lasted the window (no wall-clock limit: a slow
            // machine takes longer, not a different path).
            for (let second = 0; second < 120 && !catchUp.showAccountLoadFailure; ++second) {
                testWorld.advanceClock(1)
                testWorld.settle()
            }
            verify(catchUp.showAccountLoadFailure)
            const resolving = screen(view, "resolvingAccount")
            tryCompare(resolving, "showsFailure", true)

            Steps.holdAccount(testWorld, true, "retry")
            mouseClick(findChild(resolving, "resolving-account.retry"))
            verify(!resolving.showsFailure) // back to loading at once
            tryCompare(resolving, "isRetrying", true)
            testWorld.release("retry")
            tryCompare(view, "rootRoute", "mainShell") // the resolving screen is gone with its busy state
            // The main shell is built while the catch-up's last step is still winding down.
            tryVerify(() => !catchUp.running)
        }

        function test_signOutOnTheResolvingScreen() {
            Steps.holdAccount(testWorld, true, "account")
            Steps.signIn(this, testWorld)
            const view = make()
            tryCompare(view, "rootRoute", "resolvingAccount")
            catchUp.showAccountLoadFailure = true
            mouseClick(findChild(screen(view, "resolvingAccount"), "resolving-account.sign-out"))
            compare(auth.isAuthenticated, false)
            verify(!catchUp.showAccountLoadFailure)
            tryCompare(catchUp, "running", false)
            compare(view.rootRoute, "signedOut")
            testWorld.release("account")
        }

        function test_checkNowOnTheMaintenanceScreen() {
            const view = make(null, { maintenanceNotice: maintenance })
            tryVerify(() => Steps.maintenanceChecks(testWorld) >= 1) // on appearance
            const checksBefore = Steps.maintenanceChecks(testWorld)
            testWorld.replyHeld("GET", Steps.maintenancePath, 200, { active: false }, "check")
            const check = findChild(screen(view, "maintenance"), "checkButton")
            mouseClick(check)
            tryVerify(() => Steps.maintenanceChecks(testWorld) > checksBefore)
            verify(catchUp.running)
            verify(!check.enabled) // busy while the check runs
            testWorld.release("check")
            tryCompare(catchUp, "running", false)
            tryCompare(check, "enabled", true)
        }

        function test_withoutTheCatchUpTheAccountCountsAsSettled() {
            Steps.signIn(this, testWorld)
            testWorld.resetShell({ onboarded: true })
            const view = createTemporaryObject(viewComponent, root, { authService: auth, appState: testWorld.appState })
            compare(view.rootRoute, "tutorial")
            view.signOutFromResolvingScreen()
            compare(auth.isAuthenticated, false)
            compare(view.rootRoute, "signedOut")
        }

        function test_appleRevocationNotice() {
            const view = make({ revocationMessage: "Open System Settings, select your Apple Account." })
            const dialog = findChild(view, "appleRevocationNotice")
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Finish Sign in with Apple Removal")
            compare(findChild(dialog, "message").text, "Open System Settings, select your Apple Account.")
            mouseClick(findChild(dialog, "understandButton"))
            tryCompare(dialog, "visible", false)
            compare(testWorld.revocationNotice.message, "")
        }

        // A sheet opened after the notice (the tour's invitation as the main shell appears)
        // stays under it: the notice keeps the keys, and Escape puts the notice away first.
        function test_aNoticeKeepsTheKeysOverALaterSheet() {
            const view = make({ revocationMessage: "Remove it by hand." })
            const dialog = findChild(view, "appleRevocationNotice")
            tryCompare(dialog, "opened", true)
            const later = createTemporaryObject(laterSheet, view)
            later.open()
            tryCompare(later, "opened", true)
            const understand = findChild(dialog, "understandButton")
            tryVerify(() => understand.activeFocus, 1000, "the notice's button has the keys")
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            verify(later.visible)
            compare(testWorld.revocationNotice.message, "")
        }

        // Without a stored message the notice's dialog is not even made.
        function test_noNoticeWithoutAStoredMessage() {
            const view = make()
            compare(findChild(view, "appleRevocationNotice"), null)
        }
    }
}
