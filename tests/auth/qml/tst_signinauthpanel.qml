import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "AuthTestSteps.js" as Steps
import "../../harness/TabWalk.js" as TabWalk

Item {
    id: root
    width: 420
    height: 800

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
            service = testWorld.resetAuthService()
            panel = createTemporaryObject(panelComponent, root, { authService: service })
        }
        // The panel lays itself out again after a change of the service's state.
        function settle() { waitForRendering(panel) }
        function item(name) {
            const found = findChild(panel, name)
            verify(found, name)
            return found
        }

        // Tab reaches every button and link of the panel, each showing its ring, in view at
        // the smallest window's height; with an invite, its Google button too.
        function test_tabWalk_data() {
            return [ { tag: "no invite", invite: false }, { tag: "invite", invite: true } ]
        }
        function test_tabWalk(data) {
            if (data.invite)
                Steps.holdIntent(this, testWorld)
            panel.anchors.fill = undefined
            panel.width = 420
            panel.height = 560
            settle()
            if (data.invite) {
                // The invite opens the access sheet, which keeps Tab and which Escape closes.
                keyClick(Qt.Key_Tab)
                const inSheet = TabWalk.activeFocusItem(panel)
                verify(inSheet && !TabWalk.isInside(inSheet, panel))
                keyClick(Qt.Key_Escape)
                tryVerify(() => !TabWalk.shown(inSheet))
            }
            const stops = TabWalk.verifyWalk(this, panel, null)
            const names = TabWalk.names(stops)
            for (const name of ["browserButton", "auth.open-invite", "auth.request-access", "termsLink", "privacyLink"])
                verify(names.indexOf(name) >= 0, name + " in " + names)
            compare(names.indexOf("auth.continue-with-google") >= 0, data.invite)
        }

        function test_routesWithoutAnInvite() {
            verify(!item("auth.continue-with-google").visible)
            verify(item("browserButton").visible)
            verify(item("appleSignIn").visible)
        }

        function test_routesWithAnInvite() {
            Steps.holdIntent(this, testWorld)
            verify(item("auth.continue-with-google").visible)
            verify(item("browserButton").visible)
            verify(!item("appleSignIn").visible)
        }

        function test_appleStartsTheSameBrowserSignIn() {
            mouseClick(item("appleButton"))
            verify(service.isLoading)
            verify(panel.isLoading)
            compare(testWorld.openedUrlCount, 1)
        }

        function test_browserSignInWaitsForTheService() {
            mouseClick(item("browserButton"))
            verify(panel.isLoading)
            verify(item("loadingSection").visible)
            verify(item("cancelButton").visible)
            verify(!item("buttonGroup").enabled)
            verify(item("cancelButton").enabled)
            verify(item("termsLink").enabled)

            // The browser flow ends (here by the service's own cancellation).
            service.cancelActiveSignIn()
            tryCompare(service, "isLoading", false)
            verify(!panel.isLoading)
            verify(!item("loadingSection").visible)
            verify(!item("errorMessage").visible)
        }

        function test_cancelEndsLoadingAndANewAttemptClearsTheOldError() {
            service.error = "Earlier failure"
            compare(panel.errorMessage, "Earlier failure")
            settle()
            mouseClick(item("browserButton"))
            compare(panel.errorMessage, "")
            settle()
            mouseClick(item("cancelButton"))
            tryCompare(service, "isLoading", false)
            verify(!panel.isLoading)
            verify(!item("errorMessage").visible)
        }

        function test_anErrorWhileIdleShows() {
            service.error = "Pellora is in a limited rollout. Open a private invite or request access for a future batch."
            verify(item("errorMessage").visible)
            service.error = ""
            verify(item("errorMessage").visible) // cleared only by the next attempt
        }

        // The refusal of an earlier invitation leaves the panel's line; the next invitation
        // entered in the sheet replaces it: at once while it is checked, and for good once
        // accepted. A second refusal shows its own reason.
        function test_aLaterInvitationReplacesTheRefusalLine_data() {
            const intent = { success: true, signupIntent: "i".repeat(48), expiresAt: "2030-01-02T03:04:05Z" }
            return [
                { tag: "accepted", status: 200, body: intent, state: "ready", line: "" },
                { tag: "while it is checked", status: 200, body: intent, held: true, state: "exchanging", line: "" },
                { tag: "refused again", status: 403, body: { success: false, code: "INVITATION_REDEEMED", error: "Used" },
                  state: "failed", line: "This invitation has already been used. Sign in with the account that redeemed it or request access." }
            ]
        }
        function test_aLaterInvitationReplacesTheRefusalLine(data) {
            testWorld.reply("POST", Steps.exchangePath, 403, { success: false, code: "INVITATION_INVALID", error: "Denied" })
            settle()
            mouseClick(item("auth.open-invite"))
            item("auth.invitation-code").text = Steps.token
            settle()
            mouseClick(item("auth.use-invitation"))
            tryCompare(service, "invitationState", "failed")
            compare(panel.errorMessage, service.invitationFailureMessage)
            verify(item("errorMessage").visible)

            if (data.held)
                testWorld.replyHeld("POST", Steps.exchangePath, data.status, data.body, "exchange")
            else
                testWorld.reply("POST", Steps.exchangePath, data.status, data.body)
            item("auth.invitation-code").text = Steps.token // a fresh sheet since the first code
            settle()
            mouseClick(item("auth.use-invitation"))
            tryCompare(service, "invitationState", data.state)
            compare(panel.errorMessage, data.line)
            compare(item("errorMessage").visible, data.line.length > 0)
            if (data.held) {
                testWorld.release("exchange")
                tryCompare(service, "invitationState", "ready")
                compare(panel.errorMessage, "")
            }
            service.shouldPresentInvite = false
        }

        function test_googleSignInWaitsForTheService() {
            Steps.holdIntent(this, testWorld)
            service.error = "stale"
            settle()
            // The exchange presents the access sheet, a modal over the panel: closed first,
            // as a person closes it to reach the panel's Google route.
            mouseClick(item("auth.access-sheet-close"))
            tryCompare(service, "shouldPresentInvite", false)
            mouseClick(item("auth.continue-with-google"))
            compare(service.error, "")
            verify(service.isLoading)
            verify(panel.isLoading)
            service.cancelActiveSignIn()
            tryCompare(panel, "isLoading", false)
        }

        // A Google sign-in started in the access sheet, and the sheet closed: the panel shows
        // that it waits and offers Cancel, and its routes come back once it is cancelled.
        function test_aSignInStartedInTheSheetWaitsInThePanel() {
            Steps.holdIntent(this, testWorld)
            settle()
            mouseClick(item("auth.invite-continue-with-google"))
            verify(service.isLoading)
            verify(item("waitingSection").visible)
            mouseClick(item("auth.access-sheet-close"))
            tryCompare(service, "shouldPresentInvite", false)
            settle()
            verify(item("loadingSection").visible)
            verify(item("cancelButton").visible)
            verify(!item("buttonGroup").enabled)

            mouseClick(item("cancelButton"))
            verify(!service.isLoading)
            verify(!item("loadingSection").visible)
            verify(item("buttonGroup").enabled)
            compare(testWorld.openedUrlCount, 1)
        }

        function test_openInviteAndRequestAccess_data() {
            return [
                { tag: "invite with intent", button: "auth.open-invite", intent: true, mode: "invite", state: "ready" },
                { tag: "invite without intent", button: "auth.open-invite", intent: false, mode: "invite", state: "idle" },
                { tag: "request", button: "auth.request-access", intent: false, mode: "request", state: "idle" }
            ]
        }
        function test_openInviteAndRequestAccess(data) {
            if (data.intent)
                Steps.holdIntent(this, testWorld)
            settle()
            mouseClick(item(data.button))
            verify(service.shouldPresentInvite)
            verify(panel.presentsAccessSheet)
            compare(panel.accessSheetMode, data.mode)
            compare(service.invitationState, data.state)
            service.shouldPresentInvite = false
        }

        function test_theServicesInviteRequestOpensTheInvitePage() {
            mouseClick(item("auth.request-access"))
            compare(panel.accessSheetMode, "request")
            service.shouldPresentInvite = false
            testWorld.failInvitation("INVITATION_REQUIRED") // the service presents the invite page
            compare(panel.accessSheetMode, "invite")
            verify(service.shouldPresentInvite)
        }

        function test_whileLoadingTheInviteRowDoesNotReact() {
            mouseClick(item("browserButton"))
            settle()
            mouseClick(item("auth.open-invite"))
            verify(!service.shouldPresentInvite)
        }

        // The e-mail form is made only where a developer build on loopback offers it (the
        // end-to-end tests sign in through it); elsewhere the panel holds none of its fields.
        function test_theDeveloperFormIsMadeOnlyWhereOffered() {
            compare(SignInAuthSupport.offersDeveloperSignIn, false) // this host's service is not on loopback
            compare(findChild(panel, "auth.developer-email"), null)
            compare(findChild(panel, "auth.developer-sign-in"), null)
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
