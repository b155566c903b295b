import QtQuick

// A stand-in for the account catch-up: its state is set by the test, and every operation
// the root view calls is recorded in order. The run operations give `runResult`.
QtObject {
    property bool accountLoadUnresolved: false
    property bool showAccountLoadFailure: false
    property var runResult: undefined

    property var calls: []
    function record(name, args) {
        const list = calls.slice()
        list.push(args && args.length ? name + "(" + args.join(",") + ")" : name)
        calls = list
    }
    function reset() { calls = [] }

    function startMaintenanceRefreshIfAllowed() { record("startMaintenanceRefreshIfAllowed") }
    function startTrackedMaintenanceRefreshAndCatchUp() { record("startTrackedMaintenanceRefreshAndCatchUp"); return runResult }
    function startTrackedAuthenticatedCatchUp(force) { record("startTrackedAuthenticatedCatchUp", [force]); return runResult }
    function cancelActiveAccountCatchUp() { record("cancelActiveAccountCatchUp") }
    function cancelAccountSyncRetry() { record("cancelAccountSyncRetry") }
    function cancelPendingCompletionRetry() { record("cancelPendingCompletionRetry") }
    function schedulePendingCompletionRetry() { record("schedulePendingCompletionRetry") }
    function cancelAccountLoadDeadline() { record("cancelAccountLoadDeadline") }
    function scheduleAccountLoadDeadline() { record("scheduleAccountLoadDeadline") }
    function resetAccountLoadRecovery() { record("resetAccountLoadRecovery") }
    function markAccountLoadStarted() { record("markAccountLoadStarted") }
    function refreshAccountBoundDraft() { record("refreshAccountBoundDraft") }
}
