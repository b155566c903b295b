import QtQuick

// The sign-in screens' one view of the authentication service (AuthService in C++). It
// reads only members the service offers to QML, so a missing one is a warning that fails
// the tests, never a silent default.
//
// What the screens use of the service:
//   isLoading, error (writable), hasPendingSignupIntent, invitationState ("idle" |
//   "exchanging" | "ready" | "failed"), invitationFailureCode, invitationFailureMessage,
//   shouldPresentInvite (writable), invitePresentationRevision, isRequestingAccess,
//   signInViaBrowser() -> bool, startGoogleSignIn(), startDeveloperSignIn(email, password),
//   cancelActiveSignIn(),
//   openInvitationEntry(), startInvitationExchange(code), startAccessRequest(email) -> bool
//   and its signal accessRequestFinished(outcome).
QtObject {
    id: bridge

    property QtObject service: null

    readonly property bool isLoading: service ? service.isLoading : false
    readonly property string error: service ? service.error : ""
    readonly property bool hasSignupIntent: service ? service.hasPendingSignupIntent : false
    readonly property string invitationKind: service ? service.invitationState : "idle"
    readonly property string invitationCode: service ? service.invitationFailureCode : ""
    readonly property string invitationMessage: service ? service.invitationFailureMessage : ""
    readonly property int invitePresentationRevision: service ? service.invitePresentationRevision : 0
    readonly property bool presentsInvite: service ? service.shouldPresentInvite : false
    readonly property bool isRequestingAccess: service ? service.isRequestingAccess : false

    // "submitted", "alreadyRequested" or "failed".
    signal accessRequestFinished(string outcome)

    readonly property Connections forwarding: Connections {
        target: bridge.service
        function onAccessRequestFinished(outcome) { bridge.accessRequestFinished(outcome) }
    }

    function setError(text) { service.error = text }
    function setPresentsInvite(value) { service.shouldPresentInvite = value }
    function signInViaBrowser() { return service.signInViaBrowser() }
    function startGoogleSignIn() { service.startGoogleSignIn() }
    function signInWithDeveloperAccount(email, password) { service.startDeveloperSignIn(email, password) }
    function cancelActiveSignIn() { service.cancelActiveSignIn() }
    function openInvitationEntry() { service.openInvitationEntry() }
    function exchangeInvitation(code) { service.startInvitationExchange(code) }
    function requestAccess(email) { return service.startAccessRequest(email) }
}
