#include "push/DeviceTokenRegistrationCoordinator.h"

#include "core/Logging.h"

// Sending the revocation proofs of retired secrets. Until the queue is empty the token is
// not registered again and a logout cannot call its server clean-up complete.

bool DeviceTokenRegistrationCoordinator::pendingRevocationProofQueueIsEmpty()
{
    const auto proofs = m_identityService->pendingRevocationProofs();
    if (!proofs.ok()) {
        m_store.recordRegistrationDiagnostic(DeviceTokenRegistrationDiagnostic::SecureInstallationIdentityUnavailable);
        return false;
    }
    return proofs.value().isEmpty();
}

QCoro::Task<bool> DeviceTokenRegistrationCoordinator::performPendingProofRetry(
    InstallationIdentityService *identityService, SubmitRevocationProof submit)
{
    const auto snapshot = identityService->pendingRevocationProofs();
    if (!snapshot.ok())
        co_return false;
    bool allSettled = true;
    for (const InstallationRevocationProof &proof : snapshot.value()) {
        auto submitTask = submit(proof);
        const RevocationProofResult result = co_await submitTask;
        if (result == RevocationProofResult::RetryableFailure) {
            allSettled = false;
            continue;
        }
        // A refused proof is dropped like an accepted one, so that it cannot block
        // registration for ever.
        if (!identityService->confirmRevocationProof(proof).ok())
            allSettled = false;
    }
    if (!allSettled)
        co_return false;
    // A proof queued while this pass was sending keeps the queue unsettled.
    const auto remaining = identityService->pendingRevocationProofs();
    co_return remaining.ok() && remaining.value().isEmpty();
}

QCoro::Task<bool> DeviceTokenRegistrationCoordinator::retryPendingRevocationProofs(SubmitRevocationProof submit)
{
    QPointer<DeviceTokenRegistrationCoordinator> self(this);
    if (m_pendingProofRetry) {
        const PendingProofRetry running = *m_pendingProofRetry;
        auto waitTask = running.task.result();
        const bool result = co_await waitTask;
        if (!self)
            co_return false;
        m_pendingProofRetryWaitObserver();
        if (m_pendingProofRetry && m_pendingProofRetry->id == running.id)
            m_pendingProofRetry.reset();
        if (!submit)
            co_return result;
        if (result && pendingRevocationProofQueueIsEmpty())
            co_return true;
    }

    const QUuid id = QUuid::createUuid();
    InstallationIdentityService *identityService = m_identityService;
    SubmitRevocationProof sender = submit ? std::move(submit) : m_submitRevocationProof;
    const auto task = SharedTask<bool>::start(
        [identityService, sender]() { return performPendingProofRetry(identityService, sender); });
    m_pendingProofRetry = PendingProofRetry{id, task};
    auto waitTask = task.result();
    const bool result = co_await waitTask;
    if (!self)
        co_return false;
    if (m_pendingProofRetry && m_pendingProofRetry->id == id)
        m_pendingProofRetry.reset();
    if (!result) {
        // Only for its side effect: an unreadable identity records the diagnostic.
        pendingRevocationProofQueueIsEmpty();
        qCDebug(lcPush) << "Revocation proofs remain queued";
    }
    co_return result;
}
