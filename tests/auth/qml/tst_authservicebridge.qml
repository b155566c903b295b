import QtQuick
import QtTest
import Pellora
import "AuthTestSteps.js" as Steps

Item {
    id: root

    Component { id: bridgeComponent; AuthServiceBridge {} }

    TestCase {
        name: "AuthServiceBridge"

        property var service: null
        property var bridge: null

        function init() {
            service = testWorld.resetAuthService()
            bridge = createTemporaryObject(bridgeComponent, root, { service: service })
        }

        function test_readsTheServicesState() {
            verify(!bridge.hasSignupIntent)
            compare(bridge.invitationKind, "idle")
            Steps.holdIntent(this, testWorld)
            verify(bridge.hasSignupIntent)
            compare(bridge.invitationKind, "ready")
            bridge.setError("Oops")
            compare(service.error, "Oops")
            compare(bridge.error, "Oops")
        }

        function test_aFailedInvitationCarriesItsCodeAndText() {
            testWorld.failInvitation("INVITATION_INVALID")
            compare(bridge.invitationKind, "failed")
            compare(bridge.invitationCode, "INVITATION_INVALID")
            verify(bridge.invitationMessage.length > 0)
            compare(bridge.invitationMessage, service.invitationFailureMessage)
            verify(bridge.presentsInvite)
        }

        function test_presentingTheSheetIsTheServices() {
            bridge.setPresentsInvite(true)
            verify(service.shouldPresentInvite)
            verify(bridge.presentsInvite)
            bridge.setPresentsInvite(false)
            verify(!service.shouldPresentInvite)
            bridge.openInvitationEntry()
            verify(bridge.presentsInvite)
            compare(bridge.invitationKind, "idle")
        }

        function test_theExchangeGoesToTheBackend() {
            testWorld.replyHeld("POST", Steps.exchangePath, 200,
                                { success: true, signupIntent: "i".repeat(48), expiresAt: "2030-01-02T03:04:05Z" }, "exchange")
            bridge.exchangeInvitation(" " + Steps.token + "\n")
            compare(bridge.invitationKind, "exchanging")
            tryVerify(() => testWorld.requestCount("POST", Steps.exchangePath) === 1)
            testWorld.release("exchange")
            tryCompare(bridge, "invitationKind", "ready")
            verify(bridge.hasSignupIntent)
        }
    }
}
