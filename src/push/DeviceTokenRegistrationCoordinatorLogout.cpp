/*
 * Runs each logout as a race between a timer, the gate, and a server clean-up; whichever gets
 * there first performs the local sign-out, and the clean-up carries on afterwards. beginLogout
 * makes the plan, which then goes to finishLogout, finishDeletedAccountLogout or cancelLogout;
 * finishLogoutAfterIdentityFailure works without one. m_didFinishLocalLogout keeps the
 * application's sign-out to one run per logout, and m_isSigningOut blocks registrations meanwhile.
 * Once the clean-up ends, queued proofs are sent and a registration is tried with the remembered
 * functions.
 */
#include "push/DeviceTokenRegistrationCoordinator.h"

#include "core/Clock.h"
#include "core/Logging.h"

#include <QCoroSignal>
#include <QMetaObject>

// Signing out: detach this installation from the account on the server, finish the local
// sign-out within the logout gate however slow the network is, and leave the installation
// ready to register cleanly at the next sign-in. Every step of a logout compares the plan's
// id with the current one and does nothing when a newer logout replaced it.

std::chrono::milliseconds DeviceTokenRegistrationCoordinator::logoutGateTimeout() const
{
    // Rounded up, so a short non-zero timeout never becomes zero: 1 ns gives 1 ms, and the default
    // of 2,000,000,000 ns gives 2000 ms.
    return std::chrono::ceil<std::chrono::milliseconds>(m_logoutGateTimeoutNanoseconds);
}

// Frees the slot only if it still holds this very request, so one started after the next sign-in
// is left alone. The request itself is not cancelled; its waiters take the confirming branch of
// finishRegistration.
void DeviceTokenRegistrationCoordinator::releaseRegistration(const std::optional<ActiveRegistration> &registration)
{
    if (registration && m_activeRegistration && m_activeRegistration->id == registration->id)
        m_activeRegistration.reset();
}

// MARK: plan

Result<DeviceTokenRegistrationCoordinator::LogoutPlan, InstallationIdentityError>
DeviceTokenRegistrationCoordinator::beginLogout(std::optional<QString> pendingTokenToPreserve)
{
    const auto identity = m_identityService->currentIdentity();
    if (!identity.ok())
        return identity.error();
    // From here on new registration attempts return false, and the answer of one in flight is no
    // longer recorded.
    m_isSigningOut = true;
    m_didFinishLocalLogout = false;
    const QUuid id = QUuid::createUuid();
    // Replacing the id turns the remaining steps of an earlier logout into no-ops.
    m_logoutID = id;

    const std::optional<QDateTime> storedRepairStart = m_store.ownershipRepairStartedAt();
    // A registration in flight may land for this account after the sign-out.
    const bool createdRepairMarker = m_activeRegistration.has_value() && !storedRepairStart;
    // A repair already running keeps its start date T and createdRepairMarker stays false. With
    // none running, a request in flight starts one now and sets the flag; with neither, no marker
    // is written.
    std::optional<QDateTime> repairStartedAt = storedRepairStart;
    if (!repairStartedAt && createdRepairMarker)
        repairStartedAt = now();
    if (repairStartedAt)
        m_store.markOwnershipRepairPending(*repairStartedAt);

    LogoutPlan plan;
    plan.id = id;
    plan.identity = identity.value();
    // The token in flight is passed in as well, since the store has not recorded it as registered
    // yet.
    plan.tokens = m_store.tokensToUnregister(m_activeRegistration ? std::optional(m_activeRegistration->token)
                                                                  : std::nullopt);
    plan.pendingToken = m_store.pendingToken();
    // The caller's token is only a fallback: one pending in the store wins.
    if (!plan.pendingToken)
        plan.pendingToken = std::move(pendingTokenToPreserve);
    // A copy of the shared task, so the clean-up can still wait for the request after the local
    // sign-out has freed the slot.
    plan.registration = m_activeRegistration;
    plan.repairStartedAt = repairStartedAt;
    plan.createdRepairMarker = createdRepairMarker;
    return plan;
}

QCoro::Task<> DeviceTokenRegistrationCoordinator::finishLogout(LogoutPlan plan, FinishSignOut finishSignOut,
                                                               UnregisterInstallation unregisterInstallation,
                                                               UnregisterTokens unregisterTokens,
                                                               SubmitRevocationProof submitRevocationProof)
{
    QPointer<DeviceTokenRegistrationCoordinator> self(this);
    // The gate starts first: the local sign-out happens by its end at the latest.
    const CancellationToken gate;
    runLogoutGate(self, gate, logoutGateTimeout(), [self, plan, finishSignOut] {
        // Running out of time means the server has not confirmed the removal, hence false: the old
        // secret's proof is kept and a repair is marked.
        if (self)
            self->finishLocalLogout(plan, false, finishSignOut);
    });
    // Kept in a member so that waitForLogoutCompletion can follow the clean-up, which goes on
    // after this function has returned.
    m_logoutCompletionTask = SharedTask<bool>::start(
        [self, plan, gate, finishSignOut, unregisterInstallation, unregisterTokens, submitRevocationProof]() {
            return runLogoutCleanup(self, plan, gate, finishSignOut, unregisterInstallation, unregisterTokens,
                                    submitRevocationProof);
        });
    // The sign-out may already have run while the two tasks were being started, and it may even
    // have destroyed this object, so the pointer is checked before the member.
    if (!self || m_didFinishLocalLogout)
        co_return;
    auto waitTask = waitForLocalLogoutCompletion();
    co_await waitTask;
}

QCoro::Task<> DeviceTokenRegistrationCoordinator::runLogoutGate(QPointer<DeviceTokenRegistrationCoordinator> self,
                                                                CancellationToken gate,
                                                                std::chrono::milliseconds timeout,
                                                                std::function<void()> onTimeout)
{
    if (!self)
        co_return;
    auto sleepTask = self->m_clock->sleep(timeout, gate);
    co_await sleepTask;
    // The clean-up cancels the gate when it gets there first, and the timeout handler then must
    // not run.
    if (gate.isCancelled() || !self)
        co_return;
    onTimeout();
}

// Does the server side in a fixed order around the local sign-out. It works on copies of the plan
// and the functions, because the gate may finish the local part while a call here is still
// waiting.
QCoro::Task<bool> DeviceTokenRegistrationCoordinator::runLogoutCleanup(
    QPointer<DeviceTokenRegistrationCoordinator> self, LogoutPlan plan, CancellationToken gate,
    FinishSignOut finishSignOut, UnregisterInstallation unregisterInstallation, UnregisterTokens unregisterTokens,
    SubmitRevocationProof submit)
{
    if (!self)
        co_return false;
    bool registrationOutcome = true;
    // The request in flight is awaited before anything is unregistered; otherwise it could land
    // afterwards and attach the installation to the account again.
    if (plan.registration) {
        auto registrationTask = plan.registration->task.result();
        registrationOutcome = co_await registrationTask;
        if (!self)
            co_return false;
    }
    // Called ahead of the local sign-out, so the sign-in is still there unless the gate has
    // already run out.
    auto installationTask = unregisterInstallation(plan.identity.installationId);
    const bool installationRemoved = co_await installationTask;
    if (!self)
        co_return false;
    // If the gate won, finishLocalLogout finds m_isSigningOut false and returns, so a late answer
    // changes neither the rotation nor the repair.
    gate.cancel();
    self->finishLocalLogout(plan, installationRemoved, finishSignOut);
    // Whatever the installation call answered.
    if (unregisterTokens && !plan.tokens.isEmpty()) {
        auto tokensTask = unregisterTokens(plan.tokens);
        co_await tokensTask;
        if (!self)
            co_return false;
    }
    // The early end of the repair is allowed only if this logout created the marker and the
    // awaited request succeeded. With no request in flight the outcome is true but the flag is
    // false, so the result is false; after a failed request the normal stability time applies.
    auto completeTask = self->completeLogout(plan, registrationOutcome && plan.createdRepairMarker, submit);
    co_await completeTask;
    co_return true;
}

void DeviceTokenRegistrationCoordinator::finishLocalLogout(const LogoutPlan &plan, bool authenticatedCleanupSucceeded,
                                                           const FinishSignOut &finishSignOut)
{
    // Lets one of the gate and the clean-up through: the first clears m_isSigningOut at the end,
    // and the second returns here.
    if (m_logoutID != plan.id || !m_isSigningOut)
        return;
    // Unless the server confirmed the installation is gone, the old secret's proof is kept
    // so that the backend can still be asked to revoke what it registered.
    if (m_identityService->rotateCurrentSecret(!authenticatedCleanupSucceeded).ok())
        m_store.clearIdentityRotationPending();
    else
        m_store.markIdentityRotationPending();
    applyLocalLogoutState(plan, finishSignOut);
    // Placed after applyLocalLogoutState, so that the clearing done by the application's sign-out
    // cannot undo the mark.
    if (!authenticatedCleanupSucceeded)
        m_store.markOwnershipRepairPending(now());
    // Freed so that the next account's attempt starts its own request instead of joining the old
    // account's.
    releaseRegistration(plan.registration);
    m_store.clearRegistrationState();
    // m_logoutID stays set, because completeLogout still has to recognise this logout as the
    // current one.
    m_isSigningOut = false;
}

void DeviceTokenRegistrationCoordinator::applyLocalLogoutState(const LogoutPlan &plan,
                                                               const FinishSignOut &finishSignOut)
{
    if (m_didFinishLocalLogout)
        return;
    // Set before finishSignOut is called, so code that runs inside it and asks for the local
    // logout finds it done and does not enter again.
    m_didFinishLocalLogout = true;
    // The application's sign-out clears the push registration state, pending token included.
    finishSignOut();
    resumeLocalLogoutWaiters();
    // Put back after the sign-out cleared it, so the next account has a token to register.
    if (plan.pendingToken)
        m_store.storePendingToken(*plan.pendingToken);
    if (plan.repairStartedAt)
        m_store.markOwnershipRepairPending(*plan.repairStartedAt);
}

QCoro::Task<> DeviceTokenRegistrationCoordinator::completeLogout(LogoutPlan plan, bool allowRepairCompletion,
                                                                 SubmitRevocationProof submit)
{
    QPointer<DeviceTokenRegistrationCoordinator> self(this);
    if (m_logoutID != plan.id)
        co_return;
    releaseRegistration(plan.registration);
    m_store.clearRegistrationState();
    m_isSigningOut = false;
    // Reset before the first suspension: a late cancelLogout with this plan then does nothing, and
    // a logout begun during the wait keeps its own id.
    m_logoutID.reset();

    // Registration is refused while proofs are queued, so an unsettled queue ends the work here,
    // before the repair is authorized.
    auto proofsTask = retryPendingRevocationProofs(submit);
    const bool settled = co_await proofsTask;
    if (!self || !settled)
        co_return;
    // Written to the store rather than only passed on, so a later sign-in can end the repair early
    // even if the attempt below registers nothing.
    if (allowRepairCompletion && m_store.ownershipRepairStartedAt())
        m_store.authorizeOwnershipRepairCompletion();
    if (!m_registrationContext)
        co_return;
    // Registers nothing unless someone is signed in again.
    const RegistrationContext context = *m_registrationContext;
    auto attemptTask =
        attemptRegistrationIfPossible(true, context.isAuthenticated, context.registerToken, allowRepairCompletion);
    co_await attemptTask;
}

// Drops the plan without rotating or unregistering anything. Only a repair marker this plan
// created is removed; one that was running before the logout stays with its date.
void DeviceTokenRegistrationCoordinator::cancelLogout(const LogoutPlan &plan)
{
    if (m_logoutID != plan.id)
        return;
    if (plan.createdRepairMarker)
        m_store.clearOwnershipRepairPending();
    m_isSigningOut = false;
    m_logoutID.reset();
}

// MARK: waiting

QCoro::Task<> DeviceTokenRegistrationCoordinator::waitForLogoutCompletion()
{
    if (!m_logoutCompletionTask)
        co_return;
    auto waitTask = m_logoutCompletionTask->result();
    co_await waitTask;
}

// Expects a logout to be under way: if none was ever begun, the flag is false and the caller waits
// for the local part of the next one.
QCoro::Task<> DeviceTokenRegistrationCoordinator::waitForLocalLogoutCompletion()
{
    if (m_didFinishLocalLogout)
        co_return;
    // Shared between this frame, the list and the queued call, so the signal object exists until
    // the last of them is done with it.
    auto waiter = std::make_shared<LocalLogoutWaiter>();
    m_localLogoutWaiters.append(waiter);
    if (!waiter->isResumed) {
        auto resumed = qCoro(&waiter->resumed, &SharedTaskSignal::finished);
        co_await resumed;
    }
}

void DeviceTokenRegistrationCoordinator::resumeLocalLogoutWaiters()
{
    // The list is emptied first, so a waiter added while these are being resumed stays for the
    // next round.
    const auto waiters = std::exchange(m_localLogoutWaiters, {});
    for (const auto &waiter : waiters) {
        waiter->isResumed = true;
        // Queued, so that the local part finishes before any waiter goes on, and waiters go
        // on in the order they arrived.
        QMetaObject::invokeMethod(
            &waiter->resumed, [waiter] { emit waiter->resumed.finished(); }, Qt::QueuedConnection);
    }
}

// MARK: identity failure

QCoro::Task<> DeviceTokenRegistrationCoordinator::finishLogoutAfterIdentityFailure(FinishSignOut finishSignOut,
                                                                                   UnregisterTokens unregisterTokens)
{
    QPointer<DeviceTokenRegistrationCoordinator> self(this);
    m_isSigningOut = true;
    m_didFinishLocalLogout = false;
    const QUuid id = QUuid::createUuid();
    m_logoutID = id;
    const std::optional<QString> pendingToken = m_store.pendingToken();
    // Copied out of the member, because the slot may be freed or refilled before the clean-up
    // waits on the request.
    const std::optional<ActiveRegistration> registration = m_activeRegistration;
    const QStringList tokens =
        m_store.tokensToUnregister(registration ? std::optional(registration->token) : std::nullopt);
    // Without an identity nothing can be rotated now: the next registration rotates first.
    m_store.markIdentityRotationPending();
    m_store.markOwnershipRepairPending(now());

    const CancellationToken gate;
    // The same race as in finishLogout, but with the logout's id and its pending token in place of
    // a plan.
    runLogoutGate(self, gate, logoutGateTimeout(), [self, id, pendingToken, finishSignOut] {
        if (self)
            self->finishIdentityFailureLocalLogout(id, pendingToken, finishSignOut);
    });
    m_logoutCompletionTask = SharedTask<bool>::start(
        [self, id, pendingToken, registration, tokens, gate, finishSignOut, unregisterTokens]() {
            return runIdentityFailureCleanup(self, id, pendingToken, registration, tokens, gate, finishSignOut,
                                             unregisterTokens);
        });
    if (!self || m_didFinishLocalLogout)
        co_return;
    auto waitTask = waitForLocalLogoutCompletion();
    co_await waitTask;
}

// Without an installation id only tokens can be unregistered, and here that comes before the local
// sign-out, while in runLogoutCleanup it comes after. A slow server is still bounded by the gate
// as far as the local sign-out is concerned.
QCoro::Task<bool> DeviceTokenRegistrationCoordinator::runIdentityFailureCleanup(
    QPointer<DeviceTokenRegistrationCoordinator> self, QUuid id, std::optional<QString> pendingToken,
    std::optional<ActiveRegistration> registration, QStringList tokens, CancellationToken gate,
    FinishSignOut finishSignOut, UnregisterTokens unregisterTokens)
{
    if (!self)
        co_return false;
    if (registration) {
        auto registrationTask = registration->task.result();
        co_await registrationTask;
        if (!self)
            co_return false;
    }
    if (unregisterTokens && !tokens.isEmpty()) {
        auto tokensTask = unregisterTokens(tokens);
        co_await tokensTask;
        if (!self)
            co_return false;
    }
    gate.cancel();
    self->finishIdentityFailureLocalLogout(id, pendingToken, finishSignOut);
    // Only this logout is ended here: a newer one keeps its own state.
    if (self->m_logoutID != id)
        co_return true;
    // The slot, the flag and the id are released here and not in the local part. When the gate
    // fires first, registrations and notifications therefore stay blocked until this clean-up
    // ends.
    self->releaseRegistration(registration);
    self->m_store.clearRegistrationState();
    self->m_isSigningOut = false;
    self->m_logoutID.reset();
    // Possible only now that m_isSigningOut is false. It makes up the marked rotation, sends the
    // resulting proof and registers if someone is signed in; the repair still has to last its full
    // stability time.
    auto retryTask = self->retryRegistration(true, false, true);
    co_await retryTask;
    co_return true;
}

void DeviceTokenRegistrationCoordinator::finishIdentityFailureLocalLogout(const QUuid &id,
                                                                          const std::optional<QString> &pendingToken,
                                                                          const FinishSignOut &finishSignOut)
{
    // Both the gate and the clean-up arrive here; the flag lets only the first one sign out. No
    // rotation is tried, since the marker leaves it to the next registration.
    if (m_logoutID != id || m_didFinishLocalLogout)
        return;
    m_didFinishLocalLogout = true;
    finishSignOut();
    resumeLocalLogoutWaiters();
    if (pendingToken)
        m_store.storePendingToken(*pendingToken);
    // Marked once already before the gate started; repeated here because finishSignOut has cleared
    // push state in between.
    m_store.markOwnershipRepairPending(now());
}

// MARK: deleted account

void DeviceTokenRegistrationCoordinator::finishDeletedAccountLogout(const LogoutPlan &plan,
                                                                    FinishSignOut finishSignOut)
{
    // Runs in one go without gate or clean-up task, so a plan that was cancelled or replaced is
    // the one case to turn away.
    if (m_logoutID != plan.id)
        return;
    // The account is gone on the server, so no proof of the old secret is needed.
    if (m_identityService->rotateCurrentSecret(false).ok())
        m_store.clearIdentityRotationPending();
    else
        m_store.markIdentityRotationPending();
    // Still restores the plan's pending token and any repair date, so the next account can
    // register; unlike finishLocalLogout, no new repair is marked.
    applyLocalLogoutState(plan, finishSignOut);
    releaseRegistration(plan.registration);
    m_store.clearRegistrationState();
    m_isSigningOut = false;
    // Cleared at once, as no later step needs to recognise this logout.
    m_logoutID.reset();
}
