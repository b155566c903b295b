import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 420
    height: 800

    Component { id: fakeComponent; FakeAuthService {} }
    Component {
        id: panelComponent
        SignInAuthPanel { anchors.fill: parent; contentVisible: true }
    }

    TestCase {
        name: "SignInAuthPanel"
        when: windowShown

        property var service: null
        property var panel: null

        function init() {
            service = createTemporaryObject(fakeComponent, root)
            panel = createTemporaryObject(panelComponent, root, { authService: service })
        }
        // The panel lays itself out again after a change of the service's state.
        function settle() { waitForRendering(panel) }
        function item(name) {
            const found = findChild(panel, name)
            verify(found, name)
            return found
        }

        function test_routesWithoutAnInvite() {
            verify(!item("googleButton").visible)
            verify(item("browserButton").visible)
            verify(item("appleSignIn").visible)
        }

        function test_routesWithAnInvite() {
            service.signupIntent = "intent-1"
            verify(item("googleButton").visible)
            verify(item("browserButton").visible)
            verify(!item("appleSignIn").visible)
        }

        function test_appleStartsTheSameBrowserSignIn() {
            mouseClick(item("appleButton"))
            compare(service.callNames(), ["signInViaBrowser"])
            verify(panel.isLoading)
        }

        function test_browserSignInWaitsForTheService() {
            mouseClick(item("browserButton"))
            verify(panel.isLoading)
            verify(item("loadingSection").visible)
            verify(item("cancelButton").visible)
            verify(!item("buttonGroup").enabled)
            verify(item("cancelButton").enabled)
            verify(item("termsLink").enabled)

            // The browser flow ends (success, failure or cancellation in the browser).
            service.isLoading = false
            verify(!panel.isLoading)
            verify(!item("loadingSection").visible)
            verify(!item("errorMessage").visible)
        }

        function test_browserThatCannotOpen_data() {
            return [
                { tag: "with the service's text", failure: "Couldn't open the secure sign-in window. Please try again." },
                { tag: "without text", failure: "" }
            ]
        }
        function test_browserThatCannotOpen(data) {
            service.browserSessionOpens = false
            service.browserFailure = data.failure
            mouseClick(item("browserButton"))
            verify(!panel.isLoading)
            compare(item("errorMessage").visible, data.failure.length > 0)
            compare(panel.errorMessage, data.failure)
        }

        function test_cancelEndsLoadingAndANewAttemptClearsTheOldError() {
            service.error = "Earlier failure"
            compare(panel.errorMessage, "Earlier failure")
            settle()
            mouseClick(item("browserButton"))
            compare(panel.errorMessage, "")
            settle()
            mouseClick(item("cancelButton"))
            verify(service.callNames().indexOf("cancelActiveSignIn") >= 0)
            verify(!panel.isLoading)
            verify(!item("errorMessage").visible)
        }

        function test_anErrorWhileIdleShows() {
            service.error = "Pellora is in a limited rollout. Open a private invite or request access for a future batch."
            verify(item("errorMessage").visible)
            service.error = ""
            verify(item("errorMessage").visible) // cleared only by the next attempt
        }

        function test_googleSignInEndsWithTheServicesError() {
            service.signupIntent = "intent-1"
            service.error = "stale"
            let finish
            service.googleResult = new Promise(resolve => finish = resolve)
            settle()
            mouseClick(item("googleButton"))
            compare(service.error, "")
            verify(panel.isLoading)
            service.error = "Google sign-in could not be completed. Please try again."
            finish()
            tryCompare(panel, "isLoading", false)
            compare(panel.errorMessage, "Google sign-in could not be completed. Please try again.")
        }

        function test_openInviteAndRequestAccess_data() {
            return [
                { tag: "invite with intent", button: "auth.open-invite", intent: "i", mode: "invite", state: "ready" },
                { tag: "invite without intent", button: "auth.open-invite", intent: "", mode: "invite", state: "idle" },
                { tag: "request", button: "auth.request-access", intent: "", mode: "request", state: "exchanging" }
            ]
        }
        function test_openInviteAndRequestAccess(data) {
            service.signupIntent = data.intent
            service.invitationState = { kind: "exchanging" } // what "request" leaves alone
            settle()
            mouseClick(item(data.button))
            verify(service.shouldPresentInvite)
            verify(panel.presentsAccessSheet)
            compare(panel.accessSheetMode, data.mode)
            compare(service.invitationState.kind, data.state)
            service.shouldPresentInvite = false
        }

        function test_theServicesInviteRequestOpensTheInvitePage() {
            mouseClick(item("auth.request-access"))
            compare(panel.accessSheetMode, "request")
            service.shouldPresentInvite = false
            service.invitePresentationRevision += 1
            compare(panel.accessSheetMode, "invite")
        }

        function test_whileLoadingTheInviteRowDoesNotReact() {
            mouseClick(item("browserButton"))
            settle()
            mouseClick(item("auth.open-invite"))
            verify(!service.shouldPresentInvite)
        }

        function test_aShortWindowScrollsTheColumn() {
            panel.anchors.fill = undefined
            panel.width = 420
            panel.height = 500
            const title = item("title")
            verify(title.parent.height >= 600)
            panel.anchors.fill = root
        }
    }
}
