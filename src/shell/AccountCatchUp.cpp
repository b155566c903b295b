/*
 * Carries the account catch-up as a chain of coroutines: session check, pending-completion step,
 * backend sync, then one of three finish methods that settles the recovery window, the failure
 * flag and the timers. The tracked entry points go through track(), which hands the work to the
 * coordinator and keeps the count behind `running`. Three task handles hold the sleeping retries
 * and the deadline; the retries re-enter through the tracked catch-up, while the deadline only
 * surfaces a failure. The object can be destroyed during an await, so a coroutine that uses
 * members afterwards holds a QPointer and tests it first.
 */
#include "shell/AccountCatchUp.h"

#include "state/AppState.h"
#include "net/APIClient.h"
#include "auth/AuthService.h"
#include "push/PushNotificationsService.h"
#include "core/UITestMode.h"
#include "core/Clock.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// Negative input counts as zero, so an overdue retry sleeps 0 ms. The rest is rounded to the
// nearest millisecond: -3.0 gives 0 ms, 2.5 gives 2500 ms, 1.2346 gives 1235 ms.
std::chrono::milliseconds fromSeconds(double seconds)
{
    return std::chrono::milliseconds(std::llround(std::max(seconds, 0.0) * 1000.0));
}

// Gives the client's call the plain Task<> type the dependency asks for; nothing the call may
// yield is passed on.
QCoro::Task<> refreshClientMaintenanceStatus(APIClient &client)
{
    auto refresh = client.refreshMaintenanceStatus();
    co_await refresh;
}

} // namespace

bool accountLoadIsUnresolved(std::optional<bool> isOnboarded, std::optional<qint64> authenticatedAccountId,
                             bool requiresAuthenticatedAccountIdentity, bool hasUnverifiedPendingCompletionOwner,
                             bool hasAccountBoundDraft)
{
    // Tests whether the optional holds a value, not the value itself: a known "not onboarded"
    // passes on to the account id rule.
    if (!isOnboarded || hasUnverifiedPendingCompletionOwner)
        return true;
    // With onboarding known to be false, no id and an id required, this is true; with no id, none
    // required and no bound draft it is false. A known id always settles it.
    return !authenticatedAccountId && (requiresAuthenticatedAccountIdentity || hasAccountBoundDraft);
}

// Starts from over() and replaces only the two entries that differ in the running application, so
// a new dependency normally needs wiring in over() alone.
AccountCatchUp::Dependencies AccountCatchUp::Dependencies::standard()
{
    Dependencies d = over(AuthService::shared(), AppState::shared(), APIClient::shared());
    d.isUnitTestHost = &UITestMode::isUnitTestHost;
    d.ensurePushReadyAfterSignIn = [] { return PushNotificationsService::shared().ensureReadyAfterSignIn(); };
    return d;
}

// The lambdas capture the three services by reference, so these must outlive the returned struct
// and every copy of it.
AccountCatchUp::Dependencies AccountCatchUp::Dependencies::over(AuthService &auth, AppState &store, APIClient &client)
{
    Dependencies d;
    d.isAuthenticated = [&auth] { return auth.isAuthenticated(); };
    d.checkAuthStatus = [&auth] { return auth.checkAuthStatus(); };
    d.isUnderMaintenance = [&store] { return store.maintenanceNotice().has_value(); };
    d.refreshMaintenanceStatus = [&client] { return refreshClientMaintenanceStatus(client); };
    d.isOnboarded = [&store] { return store.isOnboarded(); };
    d.authenticatedAccountId = [&store] { return store.onboardingDraftOwnerAccountId(); };
    d.hasUnverifiedPendingCompletionOwner = [&store] { return store.hasUnverifiedPendingCompletionOwner(); };
    d.hasPendingServerCompletion = [&store] { return store.hasPendingServerCompletion(); };
    d.isUnitTestHost = [] { return false; };
    d.isPendingCompletionRetryDue = [&store](const QDateTime &asOf) { return store.isPendingCompletionRetryDue(asOf); };
    d.secondsUntilPendingCompletionRetry = [&store] { return store.secondsUntilPendingCompletionRetry(); };
    d.retryPendingServerCompletion = [&store] { return store.retryPendingServerCompletion(); };
    d.syncFromBackend = [&store](bool requiringServerOnboardingCompletion) {
        return store.syncFromBackend(requiringServerOnboardingCompletion);
    };
    d.resolveOnboardingUnknown = [&store](bool afterSuccessfulBackendSync) {
        store.resolveOnboardingUnknown(afterSuccessfulBackendSync);
    };
    // The onboarding draft store is wired here as it arrives; until then no draft is
    // bound to an account.
    d.loadHasAccountBoundDraft = [] { return false; };
    d.ensurePushReadyAfterSignIn = []() -> QCoro::Task<> { co_return; };
    return d;
}

// The delegated constructor has already taken the baseline of the unresolved value when the
// signals are connected here.
AccountCatchUp::AccountCatchUp(QObject *parent) : AccountCatchUp(Dependencies::standard(), Clock::shared(), parent)
{
    followInputs(AuthService::shared(), AppState::shared());
}

// The signals serve only as prompts: the slot recomputes the whole rule, so it does not matter
// which input changed. A second call would connect everything twice, yet the repeated slot call
// finds the value unchanged and emits nothing.
void AccountCatchUp::followInputs(AuthService &auth, AppState &store)
{
    // The inputs of `accountLoadUnresolved` live in the store and the sign-in.
    for (auto signal : {&AppState::isOnboardedChanged, &AppState::derivedFlagsChanged,
                        &AppState::accountSyncRevisionChanged}) {
        connect(&store, signal, this, &AccountCatchUp::accountLoadInputsChanged);
    }
    for (auto signal : {&AuthService::currentUserChanged, &AuthService::isAuthenticatedChanged})
        connect(&auth, signal, this, &AccountCatchUp::accountLoadInputsChanged);
}

AccountCatchUp::AccountCatchUp(Dependencies dependencies, Clock &clock, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies)), m_clock(clock),
      m_coordinator(new AccountCatchUpTaskCoordinator(this))
{
    // The draft flag comes first because the unresolved rule reads it. Both members are set
    // directly, without signals, and m_lastUnresolved becomes the value later changes are compared
    // with.
    m_hasAccountBoundDraft = m_deps.loadHasAccountBoundDraft();
    m_lastUnresolved = isAccountLoadUnresolved();
}

// The coordinator is a child object that QObject's destructor deletes later, so it can still be
// called here.
AccountCatchUp::~AccountCatchUp()
{
    // While the object is still whole: sleeping retries wake cancelled and end.
    m_coordinator->cancel();
    cancelAccountSyncRetry();
    cancelPendingCompletionRetry();
    cancelAccountLoadDeadline();
}

QDateTime AccountCatchUp::now() const { return m_clock.now(); }

void AccountCatchUp::setShowAccountLoadFailure(bool show)
{
    if (m_showAccountLoadFailure == show)
        return;
    m_showAccountLoadFailure = show;
    emit showAccountLoadFailureChanged();
}

// The flag is itself an input of the unresolved rule, hence the re-evaluation after its own
// signal.
void AccountCatchUp::setHasAccountBoundDraft(bool value)
{
    if (m_hasAccountBoundDraft == value)
        return;
    m_hasAccountBoundDraft = value;
    emit hasAccountBoundDraftChanged();
    accountLoadInputsChanged();
}

// Computed afresh on each call, so a reader gets the current answer even before the change signal
// has gone out. An account id is required everywhere but in a unit-test host.
bool AccountCatchUp::isAccountLoadUnresolved() const
{
    return accountLoadIsUnresolved(m_deps.isOnboarded(), m_deps.authenticatedAccountId(), !m_deps.isUnitTestHost(),
                                   m_deps.hasUnverifiedPendingCompletionOwner(), m_hasAccountBoundDraft);
}

// Compares with the last announced value, so several input signals in a row lead to one
// notification at most per real change.
void AccountCatchUp::accountLoadInputsChanged()
{
    const bool unresolved = isAccountLoadUnresolved();
    if (unresolved == m_lastUnresolved)
        return;
    m_lastUnresolved = unresolved;
    emit accountLoadUnresolvedChanged();
}

void AccountCatchUp::refreshAccountBoundDraft() { setHasAccountBoundDraft(m_deps.loadHasAccountBoundDraft()); }

void AccountCatchUp::resetAccountLoadRecovery() { m_accountLoadRecovery.recordSuccess(); }

void AccountCatchUp::markAccountLoadStarted() { m_accountLoadRecovery.markLoadStarted(now()); }

// MARK: runs

QCoro::Task<> AccountCatchUp::runTrackedMaintenanceRefreshAndCatchUp()
{
    auto run = track([this](CancellationToken token) { return refreshMaintenanceStatusAndCatchUpIfNeeded(token); });
    co_await run;
}

QCoro::Task<> AccountCatchUp::runTrackedAuthenticatedCatchUp(bool forcePendingCompletionRetry)
{
    auto run = track([this, forcePendingCompletionRetry](CancellationToken token) {
        return runAuthenticatedCatchUpIfPossible(forcePendingCompletionRetry, token);
    });
    co_await run;
}

QCoro::Task<> AccountCatchUp::track(AccountCatchUpTaskCoordinator::Operation operation)
{
    QPointer<AccountCatchUp> self(this);
    // Remembered before the await, to tell afterwards whether a cancellation has reset the count
    // meanwhile. Example: two runs of generation 4 make the count 2; a cancellation sets it to 0
    // and the generation to 5; when the two return they leave the count alone instead of taking it
    // to -2.
    const quint64 generation = m_runGeneration;
    // Only the step from 0 to 1 changes `running`, so overlapping runs do not signal again.
    if (m_runsUnderWay++ == 0)
        emit runningChanged();
    auto run = m_coordinator->run(std::move(operation));
    co_await run;
    // A cancelled run may still be waiting on the network; it stopped counting when cancelled.
    if (self && generation == m_runGeneration && --m_runsUnderWay == 0)
        emit runningChanged();
}

QCoro::Task<> AccountCatchUp::refreshMaintenanceStatusIfAllowed()
{
    if (m_deps.isUnitTestHost())
        co_return;
    auto refresh = m_deps.refreshMaintenanceStatus();
    co_await refresh;
}

void AccountCatchUp::startTrackedMaintenanceRefreshAndCatchUp()
{
    // A QCoro task starts at once and runs on after its Task object is gone, so dropping it here
    // means starting without waiting.
    auto task = runTrackedMaintenanceRefreshAndCatchUp();
    Q_UNUSED(task);
}

void AccountCatchUp::startTrackedAuthenticatedCatchUp(bool forcePendingCompletionRetry)
{
    auto task = runTrackedAuthenticatedCatchUp(forcePendingCompletionRetry);
    Q_UNUSED(task);
}

void AccountCatchUp::startMaintenanceRefreshIfAllowed()
{
    auto task = refreshMaintenanceStatusIfAllowed();
    Q_UNUSED(task);
}

QCoro::Task<> AccountCatchUp::refreshMaintenanceStatusAndCatchUpIfNeeded(CancellationToken token)
{
    QPointer<AccountCatchUp> self(this);
    // A unit-test host skips the request; the catch-up below then returns at its own guard.
    if (!m_deps.isUnitTestHost()) {
        auto refresh = m_deps.refreshMaintenanceStatus();
        co_await refresh;
        if (!self)
            co_return;
    }
    // Read after the refresh, so the decision rests on the answer just stored.
    if (token.isCancelled() || m_deps.isUnderMaintenance())
        co_return;
    auto catchUp = runAuthenticatedCatchUpIfPossible(false, token);
    co_await catchUp;
}

QCoro::Task<> AccountCatchUp::runAuthenticatedCatchUpIfPossible(bool forcePendingCompletionRetry,
                                                                CancellationToken token)
{
    QPointer<AccountCatchUp> self(this);
    if (!m_deps.isAuthenticated() || m_deps.isUnderMaintenance() || m_deps.isUnitTestHost())
        co_return;
    // The draft is re-read before the deadline is considered, because the arming rule depends on
    // it. Both steps precede the first await, so a session check that hangs is already covered by
    // the deadline.
    refreshAccountBoundDraft();
    armDeadlineIfNeeded();

    auto check = m_deps.checkAuthStatus();
    co_await check;
    // The session check can end the sign-in and maintenance can begin during the wait, so the
    // conditions are tested again.
    if (!self || token.isCancelled() || !m_deps.isAuthenticated() || m_deps.isUnderMaintenance())
        co_return;

    auto deferral = deferForPendingServerCompletion(forcePendingCompletionRetry, token);
    const bool deferred = co_await deferral;
    // A cancelled deferral also answers true. The token is therefore tested before the answer, or
    // a cancelled run would record a failure in the recovery window.
    if (!self || token.isCancelled())
        co_return;
    if (deferred) {
        finishDeferred();
        co_return;
    }

    auto sync = m_deps.syncFromBackend(false);
    const bool synced = co_await sync;
    if (!self || token.isCancelled())
        co_return;
    // The store may settle an unknown onboarding state here, so the unresolved value is worked out
    // again before the outcome is judged.
    m_deps.resolveOnboardingUnknown(synced);
    accountLoadInputsChanged();
    // A failed sync counts as a failure only while the account is unresolved. With onboarding and
    // the account id already known, the run finishes as succeeded and no 5-second retry is set.
    if (!synced && isAccountLoadUnresolved()) {
        finishFailed();
        co_return;
    }
    // The outcome is settled before push delivery is awaited, so a slow push setup does not hold
    // back the screens.
    finishSucceeded();
    auto ready = m_deps.ensurePushReadyAfterSignIn();
    co_await ready;
}

// True means the backend sync must not follow in this run: the completion still waits for its
// retry, or the run was cancelled.
QCoro::Task<bool> AccountCatchUp::deferForPendingServerCompletion(bool forceRetry, CancellationToken token)
{
    QPointer<AccountCatchUp> self(this);
    if (token.isCancelled())
        co_return true;
    if (!m_deps.hasPendingServerCompletion())
        co_return false;
    // Not yet due and not forced: only the timer is set. A forced run skips this test and contacts
    // the server at once.
    if (!forceRetry && !m_deps.isPendingCompletionRetryDue(now())) {
        schedulePendingCompletionRetry();
        auto ready = m_deps.ensurePushReadyAfterSignIn();
        co_await ready;
        co_return true;
    }
    auto retry = m_deps.retryPendingServerCompletion();
    const bool completed = co_await retry;
    if (!self || token.isCancelled())
        co_return true;
    // Both conditions are needed: if the retry reports false but nothing is pending any more,
    // there is nothing to wait for and the sync goes ahead.
    if (!completed && m_deps.hasPendingServerCompletion()) {
        cancelAccountSyncRetry();
        schedulePendingCompletionRetry();
        auto ready = m_deps.ensurePushReadyAfterSignIn();
        co_await ready;
        co_return true;
    }
    co_return false;
}

void AccountCatchUp::armDeadlineIfNeeded()
{
    const std::optional<bool> onboarded = m_deps.isOnboarded();
    // The first two arguments exclude each other: onboarding is unknown, or it is known and the
    // account is unresolved for another reason.
    const bool arm = AccountLoadRecoveryPolicy::shouldArmDeadline(
        !onboarded.has_value(), onboarded.has_value() && isAccountLoadUnresolved(),
        m_deps.hasUnverifiedPendingCompletionOwner());
    if (!arm)
        return;
    // The window is opened before the timer starts, so the policy has a start time to measure from
    // when the deadline wakes.
    m_accountLoadRecovery.markLoadStarted(now());
    scheduleAccountLoadDeadline();
}

// A deferral still settles the window: an unresolved account counts as a failure. The
// session check before it may have made the account known without a signal of the store,
// so the route hears the settled value first.
void AccountCatchUp::finishDeferred()
{
    accountLoadInputsChanged();
    cancelAccountSyncRetry();
    if (!isAccountLoadUnresolved()) {
        m_accountLoadRecovery.recordSuccess();
        setShowAccountLoadFailure(false);
        cancelAccountLoadDeadline();
        return;
    }
    m_accountLoadRecovery.recordFailure(now());
    if (m_accountLoadRecovery.shouldSurfaceFailure(now())) {
        setShowAccountLoadFailure(true);
        cancelAccountSyncRetry();
    } else {
        // No 5-second sync retry here, unlike finishFailed(): the sync stays behind the pending
        // completion, whose own timer brings the next run.
        scheduleAccountLoadDeadline();
    }
}

void AccountCatchUp::finishSucceeded()
{
    m_accountLoadRecovery.recordSuccess();
    setShowAccountLoadFailure(false);
    cancelAccountSyncRetry();
    // A completion that is still pending keeps its timer; success of the account sync does not
    // replace it.
    if (!m_deps.hasPendingServerCompletion())
        cancelPendingCompletionRetry();
    cancelAccountLoadDeadline();
}

// An armed deadline is left running, so it can still surface the failure between two retries.
void AccountCatchUp::finishFailed()
{
    m_accountLoadRecovery.recordFailure(now());
    if (m_accountLoadRecovery.shouldSurfaceFailure(now())) {
        setShowAccountLoadFailure(true);
        cancelAccountSyncRetry();
    } else {
        scheduleAccountSyncRetry();
    }
}

void AccountCatchUp::surfaceFailureIfDue()
{
    // Asked again on waking, because resetAccountLoadRecovery() can close the window without
    // cancelling the timer.
    if (!m_accountLoadRecovery.shouldSurfaceFailure(now()))
        return;
    setShowAccountLoadFailure(true);
    cancelAccountSyncRetry();
}

// MARK: retries and deadline

void AccountCatchUp::scheduleAccountSyncRetry()
{
    // Asking for a retry that no longer makes sense also removes an older one still sleeping.
    if (!m_deps.isAuthenticated() || m_deps.isUnderMaintenance() || !isAccountLoadUnresolved()) {
        cancelAccountSyncRetry();
        return;
    }
    // Replaces an earlier handle, so each call starts the full delay anew.
    m_accountSyncRetryTask = std::make_unique<TaskHandle>();
    m_accountSyncRetryTask->start([this](CancellationToken token) { return runAccountSyncRetry(token); });
}

void AccountCatchUp::cancelAccountSyncRetry() { m_accountSyncRetryTask.reset(); }

QCoro::Task<> AccountCatchUp::runAccountSyncRetry(CancellationToken token)
{
    QPointer<AccountCatchUp> self(this);
    // The token governs the sleep alone. It is not passed to the catch-up, which receives its
    // token through the coordinator.
    auto sleep = m_clock.sleep(accountSyncRetryDelay, token);
    const bool slept = co_await sleep;
    if (!slept || !self)
        co_return;
    // Stays in its property when done; the next schedule or cancel replaces it.
    auto catchUp = runTrackedAuthenticatedCatchUp(false);
    co_await catchUp;
}

void AccountCatchUp::schedulePendingCompletionRetry()
{
    if (!m_deps.isAuthenticated() || m_deps.isUnderMaintenance() || !m_deps.hasPendingServerCompletion()) {
        cancelPendingCompletionRetry();
        return;
    }
    // Taken once, when scheduling: 12.5 s left sleeps 12500 ms, and an overdue retry runs without
    // delay.
    const auto delay = fromSeconds(m_deps.secondsUntilPendingCompletionRetry());
    m_pendingCompletionRetryTask = std::make_unique<TaskHandle>();
    m_pendingCompletionRetryTask->start(
        [this, delay](CancellationToken token) { return runPendingCompletionRetry(delay, token); });
}

void AccountCatchUp::cancelPendingCompletionRetry() { m_pendingCompletionRetryTask.reset(); }

QCoro::Task<> AccountCatchUp::runPendingCompletionRetry(std::chrono::milliseconds delay, CancellationToken token)
{
    QPointer<AccountCatchUp> self(this);
    auto sleep = m_clock.sleep(delay, token);
    const bool slept = co_await sleep;
    if (!slept || !self)
        co_return;
    auto catchUp = runTrackedAuthenticatedCatchUp(false);
    co_await catchUp;
}

void AccountCatchUp::scheduleAccountLoadDeadline()
{
    // An armed deadline is never moved or restarted.
    if (m_accountLoadDeadlineTask)
        return;
    const auto window = fromSeconds(m_accountLoadRecovery.failureWindow());
    m_accountLoadDeadlineTask = std::make_unique<TaskHandle>();
    m_accountLoadDeadlineTask->start(
        [this, window](CancellationToken token) { return runAccountLoadDeadline(window, token); });
}

void AccountCatchUp::cancelAccountLoadDeadline() { m_accountLoadDeadlineTask.reset(); }

// Surfaces the failure even while a request hangs and no attempt is finishing.
QCoro::Task<> AccountCatchUp::runAccountLoadDeadline(std::chrono::milliseconds window, CancellationToken token)
{
    QPointer<AccountCatchUp> self(this);
    auto sleep = m_clock.sleep(window, token);
    const bool slept = co_await sleep;
    if (!slept || !self)
        co_return;
    // The handle must be cleared here: scheduleAccountLoadDeadline() returns while one is set, so
    // a finished deadline would block the next.
    m_accountLoadDeadlineTask.reset();
    surfaceFailureIfDue();
}

// Stops the runs but leaves the retry timers and the deadline alone; a sleeping retry can still
// start a new run unless its own cancel method is called.
void AccountCatchUp::cancelActiveAccountCatchUp()
{
    m_coordinator->cancel();
    // Raised after the coordinator's cancel, so a run that returns within that call still counts
    // itself down; whatever remains is then cleared in one step with a single signal.
    ++m_runGeneration;
    if (m_runsUnderWay > 0) {
        m_runsUnderWay = 0;
        emit runningChanged();
    }
}
