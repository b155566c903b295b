import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 800
    height: 900

    Component { id: fakeComponent; FakeAuthService {} }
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
            service = createTemporaryObject(fakeComponent, root)
            const bridge = createTemporaryObject(bridgeComponent, root, { service: service })
            sheet = createTemporaryObject(sheetComponent, root, { auth: bridge })
        }
        function shown(name) {
            const item = findChild(sheet, name)
            verify(item, name)
            return item.visible
        }
        function failed(code, message) {
            return { kind: "failed", code: code, message: message || "Text for " + code }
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
                { tag: "idle", state: { kind: "idle" }, intent: "", rows: ["invitationForm"] },
                { tag: "exchanging", state: { kind: "exchanging" }, intent: "", rows: ["exchangingRow"] },
                { tag: "ready", state: { kind: "ready" }, intent: "intent", rows: ["readyLabel", "continueWithGoogle"] },
                { tag: "required", state: failed("INVITATION_REQUIRED"), intent: "intent",
                  rows: ["failedLabel", "failedMessage", "earlyAccessShortcut", "earlyAccessLink", "invitationForm"] },
                { tag: "invalid with intent", state: failed("INVITATION_INVALID"), intent: "intent",
                  rows: ["failedLabel", "failedMessage", "invitationForm"] },
                { tag: "expired", state: failed("SIGNUP_INTENT_EXPIRED"), intent: "intent",
                  rows: ["failedLabel", "failedMessage", "invitationForm"] },
                { tag: "batch full with intent", state: failed("ACCESS_BATCH_FULL"), intent: "intent",
                  rows: ["failedLabel", "failedMessage", "tryGoogleAgain"] },
                { tag: "batch full without intent", state: failed("ACCESS_BATCH_FULL"), intent: "",
                  rows: ["failedLabel", "failedMessage", "invitationForm"] },
                { tag: "check unavailable with intent", state: failed("ACCESS_CHECK_UNAVAILABLE"), intent: "intent",
                  rows: ["failedLabel", "failedMessage", "tryGoogleAgain"] },
                { tag: "state as plain text", state: "exchanging", intent: "", rows: ["exchangingRow"] }
            ]
        }
        function test_inviteRowsForEachState(data) {
            service.signupIntent = data.intent
            service.invitationState = data.state
            const all = ["invitationForm", "exchangingRow", "readyLabel", "continueWithGoogle", "failedLabel",
                         "failedMessage", "earlyAccessShortcut", "earlyAccessLink", "tryGoogleAgain"]
            for (const name of all)
                compare(shown(name), data.rows.indexOf(name) >= 0, name)
            if (data.state.kind === "failed")
                compare(findChild(sheet, "failedMessage").text, data.state.message)
        }

        function test_earlyAccessShortcutSwitchesToRequest() {
            service.invitationState = failed("INVITATION_REQUIRED")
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
            compare(findChild(sheet, "useInvitation").enabled, data.enabled)
        }

        function test_submittingEmptiesTheFieldAndHandsTheCodeOnAsTyped() {
            const field = findChild(sheet, "auth.invitation-code")
            const code = " " + "b".repeat(40) + " "
            field.text = code
            mouseClick(findChild(sheet, "useInvitation"))
            compare(field.text, "")
            compare(service.callsNamed("exchangeInvitation").length, 1)
            compare(service.callsNamed("exchangeInvitation")[0].args, [code, true])
        }

        function test_returnSubmitsEvenAnEmptyField() {
            const field = findChild(sheet, "auth.invitation-code")
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(service.callsNamed("exchangeInvitation").length, 1)
            compare(service.callsNamed("exchangeInvitation")[0].args[0], "")
        }

        function test_providerErrorShowsOnlyWhenReady_data() {
            return [
                { tag: "idle", state: { kind: "idle" }, shown: false },
                { tag: "exchanging", state: { kind: "exchanging" }, shown: false },
                { tag: "failed", state: failed("ACCESS_BATCH_FULL"), shown: false },
                { tag: "ready", state: { kind: "ready" }, shown: true }
            ]
        }
        function test_providerErrorShowsOnlyWhenReady(data) {
            service.error = "Could not open Google sign-in. Please try again."
            service.invitationState = data.state
            compare(shown("providerError"), data.shown)
            if (data.shown)
                compare(findChild(sheet, "providerError").Accessible.name,
                        "Sign-in error: Could not open Google sign-in. Please try again.")
        }

        function test_googleClearsTheErrorAndWaitsForTheService() {
            service.invitationState = { kind: "ready" }
            service.error = "Earlier failure"
            const button = findChild(sheet, "continueWithGoogle")
            mouseClick(button)
            compare(service.error, "")
            compare(service.callsNamed("signInWithGoogle").length, 1)
            service.isLoading = true
            verify(!button.enabled)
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
            findChild(sheet, "emailField").text = data.email
            compare(findChild(sheet, "requestButton").enabled, data.enabled)
        }

        function test_requestRunsOnceAndShowsTheOutcome_data() {
            return [
                { tag: "submitted", outcome: "submitted", ok: true,
                  text: "You’re on the list. Check your inbox for confirmation." },
                { tag: "already requested", outcome: "alreadyRequested", ok: true,
                  text: "You’ve already requested access. We’ll contact you when a seat opens." },
                { tag: "failure", outcome: "ACCESS_CHECK_UNAVAILABLE", ok: false,
                  text: "We couldn’t save your request right now. Please try again." }
            ]
        }
        function test_requestRunsOnceAndShowsTheOutcome(data) {
            let settle
            service.accessResult = new Promise((resolve, reject) => settle = data.ok ? resolve : reject)
            sheet.mode = "request"
            const field = findChild(sheet, "emailField")
            const button = findChild(sheet, "requestButton")
            field.text = " Ana@Example.com "
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            compare(service.callsNamed("requestAccess").length, 1)
            compare(service.callsNamed("requestAccess")[0].args, [" Ana@Example.com "])
            compare(button.text, "Requesting…")
            verify(!button.enabled)

            settle(data.outcome)
            tryCompare(sheet, "isSubmitting", false)
            compare(button.text, "Request access")
            compare(findChild(sheet, "requestMessage").text, data.text)
            compare(field.text, " Ana@Example.com ")
        }

        function test_requestWithoutTheServiceOperationFails() {
            const bare = createTemporaryQmlObject("import QtQuick; QtObject { property bool isLoading: false }", root)
            const bridge = createTemporaryObject(bridgeComponent, root, { service: bare })
            const plain = createTemporaryObject(sheetComponent, root, { auth: bridge, mode: "request" })
            findChild(plain, "emailField").text = "ana@example.com"
            plain.submitAccessRequest()
            compare(findChild(plain, "requestMessage").text, "We couldn’t save your request right now. Please try again.")
        }
    }
}
