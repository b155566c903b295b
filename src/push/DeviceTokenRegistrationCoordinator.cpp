/*
 * Sends the pending token in m_store to the backend and decides whether the answer may still be
 * believed. attemptRegisterIfPossible remembers the caller's two functions, finishes a pending
 * secret rotation, has queued proofs sent and enters attemptRegistrationIfPossible, which starts a
 * shared request or joins the one in flight. finishRegistration records an accepted token;
 * completeOwnershipRepairIfEligible then ends a running repair or schedules a forced retry for the
 * time left. clearAll is where an account change starts that repair. The object may be destroyed
 * while a coroutine is suspended, so members are used afterwards only once the weak pointer has
 * been checked.
 */
#include "push/DeviceTokenRegistrationCoordinator.h"

#include "push/PushEndpoints.h"

#include "net/APIClient.h"
#include "core/Clock.h"
#include "core/Logging.h"
#include "core/UserDefaults.h"

#include <cmath>

// Registration of the device token and the ownership repair after account changes.

using namespace std::chrono_literals;

namespace {

// A registration younger than this is not sent again unless forced.
constexpr qint64 registrationFreshnessSeconds = 21'600;

// Stands in when Options brings no sender. The proof is a by-value parameter, so it lives in the
// coroutine frame for as long as the request is awaited.
QCoro::Task<RevocationProofResult> submitThroughSharedClient(InstallationRevocationProof proof)
{
    auto submitTask = PushEndpoints::submitRevocationProof(APIClient::shared(), proof);
    const RevocationProofResult result = co_await submitTask;
    co_return result;
}

} // namespace

DeviceTokenRegistrationCoordinator::DeviceTokenRegistrationCoordinator(DeviceTokenRegistrationStore store,
                                                                       QObject *parent)
    : DeviceTokenRegistrationCoordinator(std::move(store), Options(), parent)
{}

// Missing options are resolved here once: null services fall back to the shared ones, and empty
// observers become no-ops, so the code that calls them needs no check. The identity service and
// the clock are kept as plain pointers and must outlive this object.
DeviceTokenRegistrationCoordinator::DeviceTokenRegistrationCoordinator(DeviceTokenRegistrationStore store,
                                                                       Options options, QObject *parent)
    : QObject(parent), m_store(std::move(store)),
      m_identityService(options.identityService ? options.identityService : &InstallationIdentityService::shared()),
      m_logoutGateTimeoutNanoseconds(options.logoutGateTimeoutNanoseconds),
      m_repairStabilityNanoseconds(options.repairStabilityNanoseconds),
      m_activeRegistrationWaitObserver(options.activeRegistrationWaitObserver
                                           ? std::move(options.activeRegistrationWaitObserver)
                                           : [] {}),
      m_pendingProofRetryWaitObserver(options.pendingProofRetryWaitObserver
                                          ? std::move(options.pendingProofRetryWaitObserver)
                                          : [] {}),
      m_submitRevocationProof(options.submitRevocationProof ? std::move(options.submitRevocationProof)
                                                            : SubmitRevocationProof(submitThroughSharedClient)),
      m_clock(options.clock ? options.clock : &Clock::shared())
{}

// A retry that is still sleeping finds its token cancelled when it resumes, and ends there.
DeviceTokenRegistrationCoordinator::~DeviceTokenRegistrationCoordinator() { cancelRepairRetry(); }

DeviceTokenRegistrationCoordinator &DeviceTokenRegistrationCoordinator::shared()
{
    static auto *coordinator = new DeviceTokenRegistrationCoordinator(
        DeviceTokenRegistrationStore(UserDefaults::standard())); // lives as long as the process
    return *coordinator;
}

QDateTime DeviceTokenRegistrationCoordinator::now() const { return m_clock->now(); }

bool DeviceTokenRegistrationCoordinator::canPresentNotifications() const
{
    return !m_isSigningOut && !m_store.identityRotationPending() && !m_store.ownershipRepairStartedAt();
}

// MARK: attempts

QCoro::Task<bool> DeviceTokenRegistrationCoordinator::attemptRegisterIfPossible(bool force,
                                                                               AuthenticationCheck isAuthenticated,
                                                                               RegisterFunction registerToken,
                                                                               bool allowRepairCompletion,
                                                                               bool retryPendingProofs)
{
    QPointer<DeviceTokenRegistrationCoordinator> self(this);
    // Stored before the first early return, so a later repair retry or the end of a logout can
    // register with the newest functions even if this attempt gets no further.
    m_registrationContext = RegistrationContext{isAuthenticated, registerToken};
    if (!prepareIdentityForRegistration())
        co_return false;
    // Proofs go first because attemptRegistrationIfPossible refuses to register while the queue
    // holds one. Without this flag, a non-empty queue simply makes the attempt return false.
    if (retryPendingProofs) {
        auto proofsTask = retryPendingRevocationProofs();
        const bool settled = co_await proofsTask;
        if (!self || !settled)
            co_return false;
    }
    auto attemptTask = attemptRegistrationIfPossible(force, isAuthenticated, registerToken, allowRepairCompletion);
    const bool registered = co_await attemptTask;
    co_return registered;
}

// Completes a rotation that an earlier step marked but could not finish. False means the old
// secret is still in place and nothing may be registered with it.
bool DeviceTokenRegistrationCoordinator::prepareIdentityForRegistration()
{
    if (!m_store.identityRotationPending())
        return true;
    if (!m_identityService->rotateCurrentSecret(true).ok()) {
        // The marker stays, so the next attempt rotates again.
        m_store.recordRegistrationDiagnostic(DeviceTokenRegistrationDiagnostic::SecureInstallationIdentityUnavailable);
        return false;
    }
    // Cleared only after the rotation succeeded: an interruption in between costs a second
    // rotation, whereas clearing first could lose the rotation altogether.
    m_store.clearIdentityRotationPending();
    return true;
}

QCoro::Task<bool> DeviceTokenRegistrationCoordinator::attemptRegistrationIfPossible(
    bool force, AuthenticationCheck isAuthenticated, RegisterFunction registerToken, bool allowRepairCompletion)
{
    QPointer<DeviceTokenRegistrationCoordinator> self(this);
    // Each pass reads the state afresh, because the wait for another caller's request at the
    // bottom leaves time for a sign-out, a new token or a new proof.
    for (;;) {
        // The order matters: preparing the identity can rotate the secret and so queue a proof,
        // which the queue check right after it must see.
        if (!prepareIdentityForRegistration() || !pendingRevocationProofQueueIsEmpty() || m_isSigningOut
            || !isAuthenticated())
            co_return false;
        const std::optional<QString> pending = m_store.pendingToken();
        if (!pending)
            co_return false;
        // Read before the request, so the repair's age is later measured from the start date that
        // applied when this attempt began.
        const std::optional<QDateTime> repairStartedAt = m_store.ownershipRepairStartedAt();

        if (!m_activeRegistration) {
            const auto lastAt = m_store.lastRegisteredAt();
            // Skips the request only for the same token, unforced and outside a repair. A token
            // accepted 5 hours ago gives 18,000,000 ms, below the limit of 21,600,000 ms, and
            // returns true at once; at exactly 6 hours it is sent again.
            if (!force && !repairStartedAt && m_store.lastRegisteredToken() == pending && lastAt
                && lastAt->msecsTo(now()) < registrationFreshnessSeconds * 1000)
                co_return true;
            ActiveRegistration registration{QUuid::createUuid(), *pending, makeRegistrationTask(*pending, registerToken)};
            // Published before the first suspension, so a caller arriving during the request finds
            // it and joins it.
            m_activeRegistration = registration;
            auto finishTask = finishRegistration(registration, isAuthenticated);
            const bool registered = co_await finishTask;
            if (!self)
                co_return false;
            if (registered)
                completeOwnershipRepairIfEligible(repairStartedAt, allowRepairCompletion);
            co_return registered;
        }

        // Another caller's request is in flight: wait for it instead of sending a second one.
        const ActiveRegistration existing = *m_activeRegistration;
        m_activeRegistrationWaitObserver();
        auto finishTask = finishRegistration(existing, isAuthenticated);
        const bool registered = co_await finishTask;
        if (!self)
            co_return false;
        // The joined request counts for this caller too, including the end of the repair, judged
        // with this caller's own allowRepairCompletion.
        if (registered) {
            completeOwnershipRepairIfEligible(repairStartedAt, allowRepairCompletion);
            co_return true;
        }
        // The shared request did not settle this caller's need, so the loop goes round again. If A
        // was in flight while B was pending, force becomes true and the next pass sends B without
        // the freshness shortcut. Once true, it stays true for the remaining passes.
        force = force || repairStartedAt.has_value() || *pending != existing.token;
    }
}

// The lambda captures copies, and the static coroutine takes them by value, so the request depends
// neither on the caller's references nor on this object staying alive.
SharedTask<bool> DeviceTokenRegistrationCoordinator::makeRegistrationTask(const QString &token,
                                                                         const RegisterFunction &registerToken)
{
    QPointer<DeviceTokenRegistrationCoordinator> self(this);
    return SharedTask<bool>::start(
        [self, token, registerToken]() { return runRegistration(self, token, registerToken); });
}

// Reports only what the backend answered. Whether the token is recorded as registered is decided
// later in finishRegistration, and a destroyed coordinator merely loses the diagnostic.
QCoro::Task<bool> DeviceTokenRegistrationCoordinator::runRegistration(QPointer<DeviceTokenRegistrationCoordinator> self,
                                                                     QString token, RegisterFunction registerToken)
{
    auto registrationTask = registerToken(token);
    const Outcome<DeviceTokenRegistrationError> outcome = co_await registrationTask;
    if (outcome.ok()) {
        if (self)
            self->m_store.clearRegistrationDiagnostic();
        co_return true;
    }
    if (self) {
        if (const auto diagnostic = registrationDiagnostic(outcome.error()))
            self->m_store.recordRegistrationDiagnostic(*diagnostic);
    }
    co_return false;
}

// Picks the failures worth a diagnostic of their own. For the others it returns nothing, and the
// caller then leaves the stored diagnostic as it was.
std::optional<DeviceTokenRegistrationDiagnostic> DeviceTokenRegistrationCoordinator::registrationDiagnostic(
    const DeviceTokenRegistrationError &error)
{
    if (std::holds_alternative<SignedAPNSEnvironmentError>(error))
        return DeviceTokenRegistrationDiagnostic::InvalidSignedAPNSEntitlement;
    if (std::holds_alternative<InstallationIdentityError>(error))
        return DeviceTokenRegistrationDiagnostic::SecureInstallationIdentityUnavailable;
    // std::get throws on a different alternative, so a new error type in the variant needs its own
    // branch above this line.
    const APIError &api = std::get<APIError>(error);
    const bool limitKind = api.is(APIError::Kind::ServerError) || api.is(APIError::Kind::ServerErrorDetailed)
                           || api.is(APIError::Kind::PelloraAccess);
    // Both conditions count: a ServerError with status 409 means the installation limit, while a
    // ServerError with 500, or a 409 of a kind not listed above, yields no diagnostic.
    if (limitKind && api.statusCode() == 409)
        return DeviceTokenRegistrationDiagnostic::InstallationLimitReached;
    return std::nullopt;
}

// Several callers can wait here on copies of one registration. With two waiters, the first finds
// its id still active, frees the slot and marks the token; the second finds the slot empty or
// taken by another id and returns true only if that mark is there.
QCoro::Task<bool> DeviceTokenRegistrationCoordinator::finishRegistration(ActiveRegistration registration,
                                                                        AuthenticationCheck isAuthenticated)
{
    QPointer<DeviceTokenRegistrationCoordinator> self(this);
    auto resultTask = registration.task.result();
    const bool succeeded = co_await resultTask;
    if (!self)
        co_return false;
    if (m_activeRegistration && m_activeRegistration->id == registration.id) {
        // The first waiter to resume settles the request; later ones only confirm.
        m_activeRegistration.reset();
        // The slot is already free at this point, so an unsafe or failed answer does not leave
        // later callers joining a request that has ended.
        if (!registrationRemainsSafe(registration, succeeded, isAuthenticated))
            co_return false;
        m_store.markRegistered(registration.token, now());
        co_return true;
    }
    co_return registrationRemainsSafe(registration, succeeded, isAuthenticated)
        && m_store.lastRegisteredToken() == registration.token;
}

// Guards against an answer that has become outdated. If A was sent and B became the pending token
// meanwhile, A's success counts as a failure here and A is not recorded.
bool DeviceTokenRegistrationCoordinator::registrationRemainsSafe(const ActiveRegistration &registration,
                                                                 bool succeeded,
                                                                 const AuthenticationCheck &isAuthenticated)
{
    // The answer is only trusted if nothing that made it safe changed while it was awaited.
    return succeeded && !m_isSigningOut && isAuthenticated() && !m_store.identityRotationPending()
           && m_store.pendingToken() == registration.token && pendingRevocationProofQueueIsEmpty();
}

// MARK: ownership repair

void DeviceTokenRegistrationCoordinator::completeOwnershipRepairIfEligible(
    const std::optional<QDateTime> &repairStartedAt, bool allowRepairCompletion)
{
    if (!repairStartedAt)
        return;
    // With a stability time of 120 s, a success 45 s into the repair schedules a retry in 75 s,
    // and a success at 120 s or later ends the repair. The caller's permission or the stored
    // authorization skips the wait.
    const double elapsed = double(repairStartedAt->msecsTo(now())) / 1000.0;
    const double stability = std::chrono::duration<double>(m_repairStabilityNanoseconds).count();
    if (allowRepairCompletion || m_store.ownershipRepairCompletionAuthorized() || elapsed >= stability) {
        cancelRepairRetry();
        m_store.clearOwnershipRepairPending();
        return;
    }
    scheduleRepairRetry(stability - elapsed);
}

void DeviceTokenRegistrationCoordinator::scheduleRepairRetry(double seconds)
{
    // One retry at a time: a success during the wait leaves the scheduled time as it is.
    if (m_repairRetryTask)
        return;
    // Rounded up so the retry does not wake just short of the stability time: 75,000.4 ms becomes
    // 75,001. A negative remainder counts as zero.
    const auto delay = std::chrono::milliseconds(qint64(std::ceil(std::max(seconds, 0.0) * 1000.0)));
    const CancellationToken token;
    // This copy and the one passed to the coroutine refer to the same cancellation, which is how
    // cancelRepairRetry reaches the sleeping task.
    m_repairRetryTask = token;
    runRepairRetry(QPointer<DeviceTokenRegistrationCoordinator>(this), token, delay);
}

QCoro::Task<> DeviceTokenRegistrationCoordinator::runRepairRetry(QPointer<DeviceTokenRegistrationCoordinator> self,
                                                                CancellationToken token,
                                                                std::chrono::milliseconds delay)
{
    // QCoro runs a task at once up to its first suspension, so the object that scheduled the retry
    // is still alive here; after the sleep that has to be checked.
    auto sleepTask = self->m_clock->sleep(delay, token);
    co_await sleepTask;
    if (token.isCancelled() || !self)
        co_return;
    // Emptied before the attempt: otherwise scheduleRepairRetry would take this finished retry for
    // a waiting one and schedule nothing. The attempt is forced but gets no permission to end the
    // repair early.
    self->m_repairRetryTask.reset();
    auto retryTask = self->retryRegistration(true, false, true);
    co_await retryTask;
}

void DeviceTokenRegistrationCoordinator::cancelRepairRetry()
{
    if (m_repairRetryTask)
        m_repairRetryTask->cancel();
    m_repairRetryTask.reset();
}

// Repeats an attempt with the functions last passed to attemptRegisterIfPossible, and does nothing
// if there were none.
QCoro::Task<> DeviceTokenRegistrationCoordinator::retryRegistration(bool force, bool allowRepairCompletion,
                                                                    bool retryPendingProofs)
{
    QPointer<DeviceTokenRegistrationCoordinator> self(this);
    if (!m_registrationContext)
        co_return;
    // A copy, because another caller may replace the member while the proofs are being sent.
    const RegistrationContext context = *m_registrationContext;
    if (retryPendingProofs) {
        m_registrationContext = context;
        if (!prepareIdentityForRegistration())
            co_return;
        auto proofsTask = retryPendingRevocationProofs();
        const bool settled = co_await proofsTask;
        if (!self || !settled)
            co_return;
    }
    auto attemptTask =
        attemptRegistrationIfPossible(force, context.isAuthenticated, context.registerToken, allowRepairCompletion);
    co_await attemptTask;
}

// MARK: account changes

void DeviceTokenRegistrationCoordinator::clearAll(bool requiresOwnershipRepair)
{
    cancelRepairRetry();
    // Chosen before the store is cleared, in the order pending, in flight, last registered, so the
    // newest known token is the one kept.
    std::optional<QString> tokenToKeep = m_store.pendingToken();
    if (!tokenToKeep && m_activeRegistration)
        tokenToKeep = m_activeRegistration->token;
    if (!tokenToKeep)
        tokenToKeep = m_store.lastRegisteredToken();

    if (m_store.ownershipRepairStartedAt()) {
        // A running repair keeps the date it started with.
        m_store.clearAll(false);
        if (requiresOwnershipRepair && tokenToKeep)
            m_store.storePendingToken(*tokenToKeep);
        return;
    }
    // Without a known token nothing can be registered again, so no repair is started even when one
    // was asked for.
    if (!requiresOwnershipRepair || !tokenToKeep) {
        m_store.clearAll(false);
        return;
    }
    // The token may still be registered to the previous account: rotate the secret (the old
    // one's proof lets the backend revoke that registration) and hold notifications back.
    m_store.markIdentityRotationPending();
    const bool rotated = m_identityService->rotateCurrentSecret(true).ok();
    // Marked whether or not the rotation worked; if it failed, the rotation marker also stays and
    // the next attempt tries again.
    m_store.markOwnershipRepairPending(now());
    if (rotated) {
        m_store.clearIdentityRotationPending();
    } else {
        qCWarning(lcPush) << "Could not rotate the installation secret after an account change";
        m_store.recordRegistrationDiagnostic(DeviceTokenRegistrationDiagnostic::SecureInstallationIdentityUnavailable);
    }
    // The token is written back after the clear, because an attempt gives up when it finds no
    // pending token.
    m_store.clearAll(false);
    m_store.storePendingToken(*tokenToKeep);
}
