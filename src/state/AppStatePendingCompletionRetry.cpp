/*
 * Drives a pending onboarding completion until the server holds it. Callers enter through one
 * shared retry, which uploads the pending preferences and, on a conflict, re-reads the server's
 * copy, merges the pending changes onto it and sends the result. Failures push a deadline back by
 * a growing delay; success clears the pending fields and saves. Each wait may outlive the store, a
 * reset or the pending preferences themselves, so the retry notes the preferences and reset
 * generation it began with and drops its outcome when they no longer match.
 */
#include "state/AppState.h"
#include "state/PendingCompletionRetryResult.h"

#include "core/Clock.h"

#include <QCoroSignal>
#include <QPointer>

#include <cmath>

// An onboarding completion the server has not confirmed: its back-off schedule, the one
// retry that every caller shares, and the settling of conflicts with the server's copy.

// --- schedule ---

double AppState::pendingCompletionRetryDelaySeconds(int consecutiveFailures)
{
    // The delay doubles from 5 seconds up to a ceiling of 300: 0 failures give 5, 1 gives 10, 5
    // give 160, and 6 would give 320 but are cut to 300. The clamp treats negative counts as 0 and
    // keeps the power small.
    const int exponent = std::clamp(consecutiveFailures, 0, 10);
    return std::min(5.0 * std::pow(2.0, exponent), 300.0);
}

double AppState::nextPendingCompletionRetryDelaySeconds() const
{
    return pendingCompletionRetryDelaySeconds(m_pendingCompletionRetryFailureCount);
}

bool AppState::isPendingCompletionRetryDue(const QDateTime &asOf) const
{
    // No deadline means due now, and the exact moment of the deadline already counts as due.
    return !m_nextPendingCompletionAttemptAt || asOf >= *m_nextPendingCompletionAttemptAt;
}

bool AppState::isPendingCompletionRetryDue() const
{
    return isPendingCompletionRetryDue(clock().now());
}

double AppState::secondsUntilPendingCompletionRetry() const
{
    // Without a deadline the answer is the delay for the current failure count, not zero.
    if (!m_nextPendingCompletionAttemptAt)
        return nextPendingCompletionRetryDelaySeconds();
    const double seconds = double(clock().now().msecsTo(*m_nextPendingCompletionAttemptAt)) / 1000.0;
    // A deadline in the past gives 0 rather than a negative wait.
    return std::max(0.0, seconds);
}

void AppState::stampInitialPendingCompletionRetryDeadline()
{
    // An existing deadline stays, so completing or activating again does not postpone a retry that
    // is already scheduled.
    if (m_nextPendingCompletionAttemptAt)
        return;
    m_nextPendingCompletionAttemptAt =
        clock().now().addMSecs(qint64(std::llround(nextPendingCompletionRetryDelaySeconds() * 1000.0)));
}

void AppState::notePendingCompletionRetryFailure()
{
    // Counted before the delay is computed, so the first failure waits 10 seconds and the second
    // 20; the 5 second step belongs to the initial deadline.
    ++m_pendingCompletionRetryFailureCount;
    m_nextPendingCompletionAttemptAt =
        clock().now().addMSecs(qint64(std::llround(nextPendingCompletionRetryDelaySeconds() * 1000.0)));
}

// --- the shared retry ---

QCoro::Task<bool> AppState::retryPendingServerCompletion()
{
    // Callers that come while a retry runs join it and share its answer. A retry that ends
    // at once clears the store's fields before start() returns, so the answer is held here.
    std::shared_ptr<PendingCompletionRetryResult> result = m_pendingCompletionRetryResult;
    if (!m_pendingCompletionRetryOperation.isActive() || !result) {
        // The id lets the running retry recognise later whether the store's fields are still its
        // own.
        const QUuid id = QUuid::createUuid();
        result = std::make_shared<PendingCompletionRetryResult>();
        // Set before the start: a retry that ends at once clears them again.
        m_pendingCompletionRetryOperationID = id;
        m_pendingCompletionRetryResult = result;
        QPointer<AppState> self(this);
        m_pendingCompletionRetryOperation.start([self, id, result](CancellationToken token) {
            return runPendingCompletionRetry(self, id, result, token);
        });
    }
    // A retry that ended during start() has already emitted finished, and waiting for that signal
    // now would never end. The value is therefore looked at first.
    if (!result->value()) {
        auto finished = qCoro(result.get(), &PendingCompletionRetryResult::finished);
        co_await finished;
    }
    // Uses only the local result, so this line does not depend on the store still existing. A
    // result without a value counts as not accepted.
    co_return result->value().value_or(false);
}

QCoro::Task<> AppState::runPendingCompletionRetry(QPointer<AppState> self, QUuid id,
                                                  std::shared_ptr<PendingCompletionRetryResult> result,
                                                  CancellationToken token)
{
    bool accepted = false;
    if (self) {
        auto retry = self->performPendingServerCompletionRetry(token);
        accepted = co_await retry;
    }
    // A cancellation or a newer retry may have replaced the fields meanwhile; they are not
    // ours then.
    if (self && self->m_pendingCompletionRetryOperationID == id) {
        // The fields are released before the result is announced, so a caller that resumes and
        // asks again starts a new retry instead of joining this ended one.
        self->m_pendingCompletionRetryOperationID.reset();
        self->m_pendingCompletionRetryResult.reset();
        self->m_pendingCompletionRetryOperation.cancel();
    }
    // Reached even when the store is gone or the retry was replaced, so callers waiting on this
    // result are released in those cases too.
    result->finish(accepted);
}

// Clearing the id makes the running retry leave the fields alone when it ends. Callers that joined
// it hold the result themselves and still get their answer.
void AppState::cancelPendingCompletionRetryOperation()
{
    m_pendingCompletionRetryOperation.cancel();
    m_pendingCompletionRetryOperationID.reset();
    m_pendingCompletionRetryResult.reset();
}

// --- one retry ---

QCoro::Task<bool> AppState::performPendingServerCompletionRetry(CancellationToken token)
{
    // Nothing pending counts as success: there is nothing left for the server to confirm.
    if (!hasPendingServerCompletion())
        co_return true;
    if (!hasVerifiedPendingCompletionOwner()) {
        // The owner check may have discarded the completion of another account.
        if (hasPendingServerCompletion())
            notePendingCompletionRetryFailure();
        co_return false;
    }
    // Copied because the member can change while the request runs; the copy and the generation are
    // what the outcome is checked against afterwards.
    const JobPreferences pending = *m_pendingServerCompletionPreferences;
    const int generation = m_resetGeneration;
    // This exact copy has already met a conflict, so uploading it again is skipped. Once the
    // pending preferences differ from the snapshot, the normal upload applies.
    if (m_pendingCompletionConflictSnapshot == pending) {
        auto accept = acceptConflictIfCurrent(pending, generation, token);
        co_return co_await accept;
    }

    QPointer<AppState> self(this);
    const PreferencesUploader uploader = preferencesUploader();
    // The retry's outcome is dropped when its task is cancelled, but the request is let run:
    // the server may still record the completion.
    auto upload = uploader(pending, m_onboardingSessionId, CancellationToken::none());
    const auto result = co_await upload;
    if (!self)
        co_return false;
    if (!result.ok()) {
        auto handle = handlePendingCompletionRetryError(result.error(), pending, generation, token);
        co_return co_await handle;
    }
    // A stale outcome is dropped even if the upload succeeded, because clearing now could discard
    // newer pending preferences. It is not counted as a failure either.
    if (!isPendingCompletionRetryCurrent(pending, generation, token))
        co_return false;

    const QString requestId = result.value().requestId.value_or(QString());
    if (result.value().success) {
        clearPendingServerCompletionAsSynced();
        saveState();
        seedBrowseFiltersFromPreferences();
        trackOnboardingEvent(QStringLiteral("onboarding_completion_server_retry_succeeded"), std::nullopt,
                             QVariantMap{{QStringLiteral("request_id"), requestId}});
        co_return true;
    }
    notePendingCompletionRetryFailure();
    trackOnboardingEvent(QStringLiteral("onboarding_completion_server_retry_failed"), std::nullopt,
                         QVariantMap{{QStringLiteral("request_id"), requestId},
                          {QStringLiteral("failure_reason"), QStringLiteral("server_rejected")}});
    co_return false;
}

QCoro::Task<bool> AppState::handlePendingCompletionRetryError(APIError error, JobPreferences pendingPreferences,
                                                              int resetGeneration, CancellationToken token)
{
    // Checked before the error is sorted, so an outdated retry neither records a conflict nor
    // lengthens the delay.
    if (!isPendingCompletionRetryCurrent(pendingPreferences, resetGeneration, token))
        co_return false;
    if (isConflictError(error)) {
        // Recorded before the merge starts, so if that is interrupted the next retry resumes with
        // the merge and not with the upload.
        m_pendingCompletionConflictSnapshot = pendingPreferences;
        auto accept = acceptConflictIfCurrent(pendingPreferences, resetGeneration, token);
        co_return co_await accept;
    }
    notePendingCompletionRetryFailure();
    trackOnboardingEvent(QStringLiteral("onboarding_completion_server_retry_failed"), std::nullopt,
                         QVariantMap{{QStringLiteral("failure_reason"), QStringLiteral("transport_error")}});
    co_return false;
}

// Compares the preferences by value, so a pending copy replaced by an equal one still counts as
// current.
bool AppState::isPendingCompletionRetryCurrent(const JobPreferences &pendingPreferences, int resetGeneration,
                                               const CancellationToken &token) const
{
    return !token.isCancelled() && m_resetGeneration == resetGeneration &&
           m_pendingServerCompletionPreferences == pendingPreferences;
}

// Status 409 counts only for the kinds listed; a transport failure is never a conflict.
bool AppState::isConflictError(const APIError &error)
{
    switch (error.kind()) {
    case APIError::Kind::ServerError:
    case APIError::Kind::ServerErrorDetailed:
    case APIError::Kind::PelloraAccess:
        return error.statusCode() == 409;
    default:
        return false;
    }
}

// Changes memory only, so callers follow it with saveState. Resetting the count and the deadline
// lets a later completion start again from the shortest delay.
void AppState::clearPendingServerCompletionAsSynced()
{
    setPendingServerCompletionPreferences(std::nullopt);
    m_pendingServerCompletionBaseline.reset();
    m_pendingServerCompletionAccountId.reset();
    m_pendingOwnerVerificationRequired = false;
    m_pendingCompletionConflictSnapshot.reset();
    m_pendingCompletionRetryFailureCount = 0;
    m_nextPendingCompletionAttemptAt.reset();
}

// --- conflicts ---

QCoro::Task<bool> AppState::acceptConflictIfCurrent(JobPreferences pendingPreferences, int resetGeneration,
                                                    CancellationToken token)
{
    if (!isPendingCompletionRetryCurrent(pendingPreferences, resetGeneration, token))
        co_return false;
    // Copied before the re-read, which may change the store's fields. The merge needs the base
    // from which the pending changes were made.
    const std::optional<JobPreferences> baseline = m_pendingServerCompletionBaseline;

    QPointer<AppState> self(this);
    bool revalidated = false;
    // The store's own backend sync is the default; an injected revalidator takes its place. Either
    // must report whether the server's copy was really re-read.
    if (m_dependencies.pendingCompletionSnapshotRevalidator) {
        const auto revalidator = m_dependencies.pendingCompletionSnapshotRevalidator;
        auto reread = revalidator();
        revalidated = co_await reread;
    } else {
        auto sync = syncFromBackend(true);
        revalidated = co_await sync;
    }
    if (!self || !isPendingCompletionRetryCurrent(pendingPreferences, resetGeneration, token))
        co_return false;
    // Without a fresh server copy the conflict cannot be settled, so the pending preferences are
    // merged onto the last one known and left for a later retry.
    if (!revalidated) {
        repairPendingCompletionAfterConflict(pendingPreferences, baseline);
        notePendingCompletionRetryFailure();
        co_return false;
    }

    const JobPreferences merged =
        DiscoveryPreferenceSync::normalizedJobPreferences(mergedOntoAuthoritative(pendingPreferences, baseline));
    // The merge is saved as the new pending copy, with the server's copy as its baseline, before
    // it is uploaded. If the upload fails, the merged state is already stored.
    setPendingServerCompletionPreferences(merged);
    m_pendingServerCompletionBaseline = m_authoritativeDiscoveryPreferences;
    setPreferences(merged);
    saveState();

    auto flush = flushPendingPreferenceSync(merged);
    const std::optional<JobPreferences> flushed = co_await flush;
    // The usual check for a current retry would fail here, since the pending preferences are now
    // the merge and not the copy this call was given. Only the token and the generation are
    // compared.
    if (!self || token.isCancelled() || m_resetGeneration != resetGeneration)
        co_return false;
    if (!flushed) {
        // The pending copy is now the merge, so the next retry uploads it.
        notePendingCompletionRetryFailure();
        trackOnboardingEvent(QStringLiteral("onboarding_completion_server_retry_failed"), std::nullopt,
                             QVariantMap{{QStringLiteral("failure_reason"), QStringLiteral("conflict_rebase_upload_failed")}});
        co_return false;
    }
    clearPendingServerCompletionAsSynced();
    saveState();
    seedBrowseFiltersFromPreferences();
    trackOnboardingEvent(QStringLiteral("onboarding_completion_server_conflict_accepted"), std::nullopt,
                         QVariantMap{{QStringLiteral("failure_reason"), QStringLiteral("conflict_server_version_accepted")}});
    co_return true;
}

void AppState::repairPendingCompletionAfterConflict(const JobPreferences &pendingPreferences,
                                                    const std::optional<JobPreferences> &previousAuthoritative)
{
    // Merged before the baseline is overwritten below, because the merge works from the earlier
    // one.
    const JobPreferences repaired = DiscoveryPreferenceSync::normalizedJobPreferences(
        mergedOntoAuthoritative(pendingPreferences, previousAuthoritative));
    m_pendingServerCompletionBaseline = m_authoritativeDiscoveryPreferences;
    setPendingServerCompletionPreferences(repaired);
    // Without the snapshot the next retry uploads the repaired copy.
    m_pendingCompletionConflictSnapshot.reset();
    setPreferences(repaired);
    saveState();
}

JobPreferences AppState::mergedOntoAuthoritative(const JobPreferences &pendingPreferences,
                                                 const std::optional<JobPreferences> &baseline) const
{
    const JobPreferences &authoritative = m_authoritativeDiscoveryPreferences;
    // Equal revisions mean the pending copy already builds on the server's current one, so it is
    // returned unchanged.
    if (pendingPreferences.discoveryPreferenceRevision == authoritative.discoveryPreferenceRevision)
        return pendingPreferences;
    // Without a baseline the user's changes cannot be told from older values, so the pending
    // preferences are kept whole.
    JobPreferences merged = baseline ? pendingPreferences.rebased(authoritative, *baseline) : pendingPreferences;
    // Takes over the server's revision in both cases: pending revision 3 against the server's 5
    // gives a merge at 5, and merging that again returns it unchanged while the server's copy
    // stays at 5.
    merged.discoveryPreferenceRevision = authoritative.discoveryPreferenceRevision;
    return merged;
}
