import QtQuick

// A stand-in for the authentication service with every member the entry screens use. It
// records the operations called on it; tests set its state and the results it gives.
QtObject {
    property bool isAuthenticated: false
    property int authSessionRevision: 0
    property bool isLoading: false
    property string error: ""
    property string signupIntent: ""
    property var invitationState: ({ kind: "idle", code: "", message: "" })
    property bool shouldPresentInvite: false
    property int invitePresentationRevision: 0

    // Results of the operations.
    property bool browserSessionOpens: true
    property string browserFailure: ""
    property var googleResult: undefined
    property var accessResult: undefined

    property var calls: []
    function record(name, args) {
        const list = calls.slice()
        list.push({ name: name, args: args || [] })
        calls = list
    }
    function callNames() { return calls.map(call => call.name) }
    function callsNamed(name) { return calls.filter(call => call.name === name) }

    function signInViaBrowser() {
        record("signInViaBrowser")
        if (!browserSessionOpens) {
            error = browserFailure
            return false
        }
        error = ""
        isLoading = true
        return true
    }
    function signInWithGoogle() {
        record("signInWithGoogle")
        return googleResult
    }
    function cancelActiveSignIn() {
        record("cancelActiveSignIn")
        isLoading = false
    }
    function exchangeInvitation(code, replacingCurrentIntent) {
        record("exchangeInvitation", [code, replacingCurrentIntent])
    }
    function requestAccess(email) {
        record("requestAccess", [email])
        return accessResult
    }
    function signOut(notificationOwnershipCleanupEstablished) {
        record("signOut", [notificationOwnershipCleanupEstablished])
        isAuthenticated = false
    }
}
