import QtQuick

// The members of AuthService the root view reads and calls, for the root view's routing
// tests only; the sign-in screens' tests run against the real service.
QtObject {
    property bool isAuthenticated: false
    property int authSessionRevision: 0
    property bool isLoading: false
    property string error: ""
    property bool hasPendingSignupIntent: false
    property string invitationState: "idle"
    property string invitationFailureCode: ""
    property string invitationFailureMessage: ""
    property bool shouldPresentInvite: false
    property int invitePresentationRevision: 0
    property bool isRequestingAccess: false
    signal accessRequestFinished(string outcome)

    property var calls: []
    function callsNamed(name) { return calls.filter(call => call.name === name) }
    function signOut(notificationOwnershipCleanupEstablished) {
        calls = calls.concat([{ name: "signOut", args: [notificationOwnershipCleanupEstablished] }])
        isAuthenticated = false
    }
}
