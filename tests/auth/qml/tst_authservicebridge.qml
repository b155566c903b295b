import QtQuick
import QtTest
import Pellora

Item {
    id: root

    Component { id: bridgeComponent; AuthServiceBridge {} }
    Component { id: fakeComponent; FakeAuthService {} }

    TestCase {
        name: "AuthServiceBridge"

        function test_readsTheServicesState() {
            const service = createTemporaryObject(fakeComponent, root,
                                                  { signupIntent: "intent", error: "Oops", isLoading: true })
            const bridge = createTemporaryObject(bridgeComponent, root, { service: service })
            verify(bridge.hasSignupIntent)
            compare(bridge.error, "Oops")
            verify(bridge.isLoading)
            service.invitationState = { kind: "failed", code: "INVITATION_INVALID", message: "Bad code" }
            compare(bridge.invitationKind, "failed")
            compare(bridge.invitationCode, "INVITATION_INVALID")
            compare(bridge.invitationMessage, "Bad code")
            service.invitationState = { kind: 2 }
            compare(bridge.invitationKind, "ready")
            bridge.setPresentsInvite(true)
            verify(service.shouldPresentInvite)
            verify(bridge.presentsInvite)
            bridge.setInvitationState("idle")
            compare(service.invitationState.kind, "idle")
        }

        // A service without the invitation members: the screens keep working.
        function test_anOlderServiceReadsAsEmpty() {
            const service = createTemporaryQmlObject(
                "import QtQuick; QtObject { property bool isLoading: false; property string error: ''; property int cancels: 0;"
                + " function cancelBrowserSignIn() { cancels += 1 } }", root)
            const bridge = createTemporaryObject(bridgeComponent, root, { service: service })
            verify(!bridge.hasSignupIntent)
            compare(bridge.invitationKind, "idle")
            compare(bridge.invitePresentationRevision, 0)
            verify(!bridge.has("shouldPresentInvite"))
            bridge.setPresentsInvite(true)
            verify(bridge.presentsInvite)
            bridge.setInvitationState("ready") // nowhere to keep it: ignored
            compare(bridge.invitationKind, "idle")
            compare(bridge.call("signInWithGoogle"), undefined)
            bridge.cancelActiveSignIn()
            compare(service.cancels, 1)
        }
    }
}
