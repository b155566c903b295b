import QtQuick
import QtTest
import Pellora
import "AuthTestSteps.js" as Steps

Item {
    id: root
    width: 800
    height: 900

    Component { id: bridgeComponent; AuthServiceBridge {} }
    Component {
        id: sheetComponent
        PelloraAccessSheet {
            id: presented
            width: 460
            onModeChosen: (mode) => presented.mode = mode
        }
    }

    TestCase {
        name: "PelloraAccessSheet"
        when: windowShown

        property var service: null
        property var sheet: null

        function init() {
            service = testWorld.resetAuthService()
            const bridge = createTemporaryObject(bridgeComponent, root, { service: service })
            sheet = createTemporaryObject(sheetComponent, root, { auth: bridge })
        }
        function shown(name) {
            const item = findChild(sheet, name)
            verify(item, name)
            return item.visible
        }
        // Brings the service into `state` ("idle", "exchanging", "ready" or a failure code).
        function enter(state, withIntent) {
            if (withIntent)
                Steps.holdIntent(this, testWorld)
            if (state === "exchanging") {
                testWorld.replyHeld("POST", Steps.exchangePath, 200, {}, "never")
                service.startInvitationExchange(Steps.token)
            } else if (state === "idle") {
                service.openInvitationEntry()
            } else if (state !== "ready") {
                testWorld.failInvitation(state)
            }
        }

        function test_titleFollowsTheMode() {
            compare(findChild(sheet, "sheetTitle").text, "Open a private invite")
            verify(!shown("requestContent"))
            sheet.mode = "request"
            compare(findChild(sheet, "sheetTitle").text, "Request Pellora access")
            verify(shown("requestContent"))
            verify(!shown("invitationForm"))
        }

        function test_pickerReportsTheChoice() {
            mouseClick(findChild(sheet, "segment_request"))
            compare(sheet.mode, "request")
            waitForRendering(sheet)
            mouseClick(findChild(sheet, "segment_invite"))
            compare(sheet.mode, "invite")
        }

        function test_inviteRowsForEachState_data() {
            return [
                { tag: "idle", state: "idle", intent: false, rows: ["invitationForm"] },
                { tag: "exchanging", state: "exchanging", intent: false, rows: ["exchangingRow"] },
                { tag: "ready", state: "ready", intent: true, rows: ["readyLabel", "auth.invite-continue-with-google"] },
                { tag: "required", state: "INVITATION_REQUIRED", intent: false,
                  rows: ["failedLabel", "auth.invitation-failure", "earlyAccessShortcut", "earlyAccessLink", "invitationForm"] },
                { tag: "expired", state: "SIGNUP_INTENT_EXPIRED", intent: false,
                  rows: ["failedLabel", "auth.invitation-failure", "invitationForm"] },
                { tag: "batch full without intent", state: "ACCESS_BATCH_FULL", intent: false,
                  rows: ["failedLabel", "auth.invitation-failure", "invitationForm"] }
            ]
        }
        function test_inviteRowsForEachState(data) {
            enter(data.state, data.intent)
            const all = ["invitationForm", "exchangingRow", "readyLabel", "auth.invite-continue-with-google", "failedLabel",
                         "auth.invitation-failure", "earlyAccessShortcut", "earlyAccessLink", "tryGoogleAgain"]
            for (const name of all)
                compare(shown(name), data.rows.indexOf(name) >= 0, name)
            if (service.invitationState === "failed") {
                verify(service.invitationFailureMessage.length > 0)
                compare(findChild(sheet, "auth.invitation-failure").text, service.invitationFailureMessage)
            }
        }

        function test_earlyAccessShortcutSwitchesToRequest() {
            enter("INVITATION_REQUIRED")
            compare(findChild(sheet, "earlyAccessLink").text, "Learn more at pellora.app/early-access")
            mouseClick(findChild(sheet, "earlyAccessShortcut"))
            compare(sheet.mode, "request")
            compare(findChild(sheet, "sheetTitle").text, "Request Pellora access")
        }

        function test_useInvitationNeeds32CharactersAfterTrimming_data() {
            const code = "a".repeat(32)
            return [
                { tag: "32 with spaces and line breaks", text: "  " + code + "\n", enabled: true },
                { tag: "31", text: " " + code.slice(1) + " ", enabled: false },
                { tag: "empty", text: "", enabled: false }
            ]
        }
        function test_useInvitationNeeds32CharactersAfterTrimming(data) {
            findChild(sheet, "auth.invitation-code").text = data.text
            compare(findChild(sheet, "auth.use-invitation").enabled, data.enabled)
        }

        function test_submittingEmptiesTheFieldAndSendsTheCode() {
            testWorld.reply("POST", Steps.exchangePath, 200,
                            { success: true, signupIntent: "i".repeat(48), expiresAt: "2030-01-02T03:04:05Z" })
            const field = findChild(sheet, "auth.invitation-code")
            field.text = " " + Steps.token + " "
            mouseClick(findChild(sheet, "auth.use-invitation"))
            compare(field.text, "")
            tryCompare(service, "invitationState", "ready")
            compare(testWorld.requestCount("POST", Steps.exchangePath), 1)
            verify(service.hasPendingSignupIntent)
            verify(shown("auth.invite-continue-with-google"))
        }

        function test_anInvalidCodeFailsWithoutASend() {
            const field = findChild(sheet, "auth.invitation-code")
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(service.invitationState, "failed")
            compare(service.invitationFailureCode, "INVITATION_INVALID")
            compare(testWorld.requestCount("POST", Steps.exchangePath), 0)
            verify(shown("auth.invitation-failure"))
            compare(findChild(sheet, "auth.invitation-failure").text, service.invitationFailureMessage)
        }

        function test_aRefusedCodeShowsTheServersReason() {
            testWorld.reply("POST", Steps.exchangePath, 403,
                            { success: false, code: "INVITATION_INVALID", error: "Access denied" })
            findChild(sheet, "auth.invitation-code").text = Steps.token
            mouseClick(findChild(sheet, "auth.use-invitation"))
            tryCompare(service, "invitationState", "failed")
            compare(service.invitationFailureCode, "INVITATION_INVALID")
            verify(shown("failedLabel"))
            verify(findChild(sheet, "auth.invitation-failure").text.length > 0)
        }

        function test_googleClearsTheErrorAndStartsTheSignIn() {
            Steps.holdIntent(this, testWorld)
            service.error = "Earlier failure"
            const button = findChild(sheet, "auth.invite-continue-with-google")
            mouseClick(button)
            verify(service.isLoading)
            compare(service.error, "")
            verify(!button.enabled)
            service.cancelActiveSignIn()
            tryCompare(service, "isLoading", false)
        }

        // The browser never reports that the user gave up: wherever the sign-in was started,
        // the sheet shows that it waits and offers Cancel, also once it is opened again, and
        // Cancel brings the Google route back.
        function test_aWaitingSignInCanBeCancelledHere_data() {
            return [
                { tag: "Google, from this sheet", route: "google" },
                { tag: "browser, from the panel", route: "browser" }
            ]
        }
        function test_aWaitingSignInCanBeCancelledHere(data) {
            Steps.holdIntent(this, testWorld)
            verify(!shown("waitingSection"))
            if (data.route === "google")
                mouseClick(findChild(sheet, "auth.invite-continue-with-google"))
            else
                verify(service.signInViaBrowser())
            verify(service.isLoading)
            compare(testWorld.openedUrlCount, 1)
            verify(shown("waitingSection"))
            verify(!findChild(sheet, "auth.invite-continue-with-google").enabled)

            // Closed and opened again: a fresh sheet over the same waiting sign-in.
            sheet.destroy()
            sheet = createTemporaryObject(sheetComponent, root, { auth: createTemporaryObject(bridgeComponent, root, { service: service }) })
            verify(shown("waitingSection"))
            mouseClick(findChild(sheet, "auth.access-sheet-cancel-sign-in"))
            verify(!service.isLoading)
            verify(!shown("waitingSection"))
            verify(findChild(sheet, "auth.invite-continue-with-google").enabled)
            compare(service.error, "")
        }

        // People paste the whole invitation link they received, or only its code.
        function test_aPastedLinkOrCodeIsUsed_data() {
            const intent = "s".repeat(40)
            return [
                { tag: "code", text: Steps.token, exchanged: Steps.token },
                { tag: "link with a token", text: "https://pellora.app/invite#token=" + Steps.token, exchanged: Steps.token },
                { tag: "link on www, pasted with a line break", text: " https://www.pellora.app/invite#token=" + Steps.token + "\n",
                  exchanged: Steps.token },
                { tag: "link with a signup intent", text: "https://pellora.app/invite#signupIntent=" + intent, exchanged: "" },
                { tag: "link with both", text: "https://pellora.app/invite#token=" + Steps.token + "&signupIntent=" + intent,
                  exchanged: "" }
            ]
        }
        function test_aPastedLinkOrCodeIsUsed(data) {
            testWorld.reply("POST", Steps.exchangePath, 200,
                            { success: true, signupIntent: "i".repeat(48), expiresAt: "2030-01-02T03:04:05Z" })
            enter("idle")
            const field = findChild(sheet, "auth.invitation-code")
            field.text = data.text
            mouseClick(findChild(sheet, "auth.use-invitation"))
            compare(field.text, "")
            tryCompare(service, "invitationState", "ready")
            verify(service.hasPendingSignupIntent)
            compare(service.error, "")
            verify(shown("auth.invite-continue-with-google"))
            compare(testWorld.requestCount("POST", Steps.exchangePath), data.exchanged.length > 0 ? 1 : 0)
            if (data.exchanged.length > 0)
                compare(testWorld.lastRequestBody("POST", Steps.exchangePath).invitation, data.exchanged)
        }

        function test_requestButtonFollowsTheEmailRule_data() {
            return [
                { tag: "spaces and capitals", email: "  Ana@Example.com ", enabled: true },
                { tag: "no at sign", email: "ana.example.com", enabled: false },
                { tag: "no dot after the at sign", email: "ana@example", enabled: false },
                { tag: "255 characters", email: "a".repeat(243) + "@example.com", enabled: false }
            ]
        }
        function test_requestButtonFollowsTheEmailRule(data) {
            sheet.mode = "request"
            findChild(sheet, "auth.access-email").text = data.email
            compare(findChild(sheet, "auth.send-access-request").enabled, data.enabled)
        }

        function test_requestRunsOnceAndShowsTheOutcome_data() {
            return [
                { tag: "submitted", status: 200, body: { success: true, status: "submitted" },
                  text: "You’re on the list. Check your inbox for confirmation." },
                { tag: "already requested", status: 200, body: { success: true, status: "already_requested" },
                  text: "You’ve already requested access. We’ll contact you when a seat opens." },
                { tag: "failure", status: 503, body: { success: false, code: "ACCESS_CHECK_UNAVAILABLE", error: "Down" },
                  text: "We couldn’t save your request right now. Please try again." }
            ]
        }
        function test_requestRunsOnceAndShowsTheOutcome(data) {
            testWorld.replyHeld("POST", Steps.earlyAccessPath, data.status, data.body, "access")
            sheet.mode = "request"
            const field = findChild(sheet, "auth.access-email")
            const button = findChild(sheet, "auth.send-access-request")
            field.text = " Ana@Example.com "
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            compare(button.text, "Requesting…")
            verify(!button.enabled)
            tryVerify(() => testWorld.requestCount("POST", Steps.earlyAccessPath) === 1)

            testWorld.release("access")
            tryCompare(sheet, "isSubmitting", false)
            compare(testWorld.requestCount("POST", Steps.earlyAccessPath), 1)
            compare(testWorld.lastRequestBody("POST", Steps.earlyAccessPath).email, "ana@example.com")
            compare(button.text, "Request access")
            compare(findChild(sheet, "auth.access-request-message").text, data.text)
            compare(field.text, " Ana@Example.com ")
        }
    }
}
