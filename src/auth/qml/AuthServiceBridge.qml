import QtQuick

// The sign-in screens' one view of the authentication service. It reads the service's
// observable state and calls its operations, and it is where the screens meet a service
// that does not (yet) carry a member: a missing value reads as its empty form and a
// missing operation does nothing, so the screens never break on an older service.
//
// What the screens use of the service:
//   isLoading, error (text, writable), signupIntent (text, empty when none),
//   invitationState ("idle" | "exchanging" | "ready" | "failed", or an object whose
//   `kind` is one of those, with `code` and `message` when failed; writable),
//   shouldPresentInvite (writable), invitePresentationRevision,
//   signInViaBrowser() -> bool, signInWithGoogle(), cancelActiveSignIn(),
//   exchangeInvitation(code, replacingCurrentIntent), requestAccess(email).
// signInWithGoogle, exchangeInvitation and requestAccess may return a promise;
// requestAccess's settles with "submitted" or "alreadyRequested", or fails.
QtObject {
    id: bridge

    property QtObject service: null

    readonly property bool isLoading: !!service && !!service.isLoading
    readonly property string error: service && service.error ? String(service.error) : ""
    readonly property string signupIntent: service && service.signupIntent ? String(service.signupIntent) : ""
    readonly property bool hasSignupIntent: signupIntent.length > 0
    readonly property var invitationState: service ? service.invitationState : undefined
    readonly property string invitationKind: kindOf(invitationState)
    readonly property string invitationCode: invitationState && invitationState.code ? String(invitationState.code) : ""
    readonly property string invitationMessage: invitationState && invitationState.message ? String(invitationState.message) : ""
    readonly property int invitePresentationRevision: service && service.invitePresentationRevision ? service.invitePresentationRevision : 0

    // The sheet flag lives on the service; until the service carries it, here.
    property bool localPresentsInvite: false
    readonly property bool presentsInvite: has("shouldPresentInvite") ? !!service.shouldPresentInvite : localPresentsInvite

    readonly property var kinds: ["idle", "exchanging", "ready", "failed"]

    function has(member) {
        return !!service && (member in service)
    }
    function kindOf(state) {
        if (state === undefined || state === null)
            return "idle"
        if (typeof state === "string")
            return state
        const kind = state.kind
        if (typeof kind === "number")
            return kinds[kind] || "idle"
        return kind ? String(kind) : "idle"
    }
    // The operation's result, or undefined when the service has no such operation.
    function call(name, args) {
        if (!service || typeof service[name] !== "function")
            return undefined
        return service[name].apply(service, args || [])
    }

    function setError(text) {
        if (has("error"))
            service.error = text
    }
    function setPresentsInvite(value) {
        if (has("shouldPresentInvite"))
            service.shouldPresentInvite = value
        else
            localPresentsInvite = value
    }
    function setInvitationState(kind) {
        if (has("invitationState"))
            service.invitationState = typeof service.invitationState === "string" ? kind : { kind: kind, code: "", message: "" }
    }
    function cancelActiveSignIn() {
        if (typeof service.cancelActiveSignIn === "function")
            service.cancelActiveSignIn()
        else
            call("cancelBrowserSignIn")
    }
}
