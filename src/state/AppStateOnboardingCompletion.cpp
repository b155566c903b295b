/*
 * Carries an onboarding completion from the wizard's last step to the point where the server has
 * it or a retry owes it. The preferences first go to UserDefaults as a durable copy, then through
 * a loop of attempts in which the request, the time limit and cancellation compete for one latch.
 * Completion then takes effect locally whether or not the upload succeeded; an unsynced one leaves
 * the preferences pending for the shared retry. After a restart the durable copy can rebuild the
 * same state. Code that resumes after a wait checks that the store, the reset generation and the
 * sign-in still hold before changing state.
 */
#include "preferences/PreferenceEndpoints.h"
#include "state/AppState.h"

#include "core/AppStateKeys.h"
#include "onboarding/OnboardingCompletionAttemptLatch.h"
#include "net/APIClient.h"
#include "core/Clock.h"
#include "core/UserDefaults.h"
#include "preferences/BrowseFilterState.h"

#include <QJsonDocument>
#include <QNetworkReply>

#include <memory>

// Finishing onboarding: the bounded upload of the wizard's preferences, the durable copy
// that outlives an interrupted upload, and the local completion that follows.

using namespace std::chrono_literals;

namespace {

using AttemptTelemetry = OnboardingCompletionAttemptTelemetry;
using UploadTelemetry = OnboardingCompletionUploadTelemetry;

// Rounds up, so a positive duration never becomes a zero wait: 1500 µs gives 2 ms and 1 ns gives 1
// ms, where a plain cast would give 1 and 0.
std::chrono::milliseconds wholeMilliseconds(std::chrono::nanoseconds duration)
{
    return std::chrono::ceil<std::chrono::milliseconds>(duration);
}

// Leaves the request id empty. Of the failures, only a server rejection carries an id, and
// performCompletionUpload builds that one itself.
AttemptTelemetry failedAttempt(const QString &reason)
{
    return {false, std::nullopt, reason};
}

// Qt reports an aborted reply as OperationCanceledError, which arrives as a transport error. It
// has to be told apart, or a cancelled request would be recorded as "transport_error".
bool isCancellationError(const APIError &error)
{
    return error.is(APIError::Kind::Transport) && error.networkError() == QNetworkReply::OperationCanceledError;
}

// Offers the upload's outcome to the latch; winning stops the timer. A cancelled `cancel`
// aborts the request.
QCoro::Task<> runCompletionUpload(std::shared_ptr<OnboardingCompletionAttemptLatch> latch, JobPreferences preferences,
                                  std::optional<QString> sessionId, AppState::PreferencesUploader uploader,
                                  CancellationToken timer, CancellationToken cancel)
{
    auto upload = AppState::performCompletionUpload(std::move(preferences), std::move(sessionId), std::move(uploader),
                                                     std::move(cancel));
    const AttemptTelemetry telemetry = co_await upload;
    // Only the winner may cancel the timer. If the timeout or a cancellation settled the latch
    // first, this late result is dropped.
    if (latch->offer(telemetry))
        timer.cancel();
}

// Offers "timeout" once the time limit has passed; winning ends the upload. A cancelled
// timer offers nothing.
QCoro::Task<> runCompletionTimeout(std::shared_ptr<OnboardingCompletionAttemptLatch> latch, Clock *clock,
                                   std::chrono::nanoseconds timeout, CancellationToken timer,
                                   CancellationToken upload)
{
    auto sleep = clock->sleep(wholeMilliseconds(timeout), timer);
    const bool elapsed = co_await sleep;
    // sleep gives false when the timer was cancelled, so an attempt that is already settled gets
    // no "timeout" offer.
    if (elapsed && latch->offer(failedAttempt(QStringLiteral("timeout"))))
        upload.cancel();
}

// The token is looked at only before the retry starts. It is not handed on, because the retry runs
// under its own operation and other callers may have joined it; cancelling this task later does
// not stop that retry.
QCoro::Task<> runImmediateRetry(QPointer<AppState> store, CancellationToken token)
{
    if (!store || token.isCancelled())
        co_return;
    auto retry = store->retryPendingServerCompletion();
    co_await retry;
}

QVariantMap syncOutcomeProperties(const UploadTelemetry &upload)
{
    return {{QStringLiteral("request_id"), upload.requestId.value_or(QString())},
            {QStringLiteral("completion_attempts"), upload.attempts},
            {QStringLiteral("completion_latency_ms"), upload.durationMs},
            {QStringLiteral("failure_reason"), upload.failureReason.value_or(QString())}};
}

} // namespace

// An uploader supplied through the dependencies takes precedence over the real endpoint, for the
// first upload and for later retries alike.
AppState::PreferencesUploader AppState::preferencesUploader() const
{
    if (m_dependencies.preferencesUploader)
        return m_dependencies.preferencesUploader;
    // Captures the store itself, so the returned function may only be called while the store
    // exists.
    return [this](JobPreferences preferences, std::optional<QString> sessionId, CancellationToken cancel) {
        return PreferenceEndpoints::updatePreferencesWithMetadata(apiClient(), std::move(preferences),
                                                                  std::move(sessionId), std::move(cancel));
    };
}

// Reads m_preferences, so the callers set the new preferences first.
void AppState::seedBrowseFiltersFromPreferences()
{
    BrowseFilterState::shared().seedFromPreferences(m_preferences, false, true);
}

// One entry means one attempt, and zero means no wait before it. uploadCompletionPreferences falls
// back to this list when it is given an empty one.
QList<std::chrono::nanoseconds> AppState::onboardingCompletionRetryDelays()
{
    return {0ns};
}

// --- the wizard's completion ---

QCoro::Task<bool> AppState::completeOnboardingAfterServerSync(JobPreferences preferences,
                                                              QList<std::chrono::nanoseconds> retryDelays,
                                                              CancellationToken token)
{
    // The normalized form is used for the store, the durable copy and the upload, so the later
    // comparisons of pending preferences work on equal values.
    const JobPreferences normalized = DiscoveryPreferenceSync::normalizedJobPreferences(preferences);
    // Taken before the first wait; a different value afterwards means the store was reset while
    // the upload ran.
    const int generation = m_resetGeneration;
    if (!isAuthenticatedForCompletion())
        co_return false;

    setPreferences(normalized);
    m_preferencesSyncTask.cancel();
    // Has to come before the upload: if the application ends during the request,
    // activateDurableOnboardingCompletionFallbackIfAvailable finds this copy at a later start.
    persistDurableOnboardingCompletionFallback(normalized);
    // The budget is at least 1 because an empty delay list still leads to one attempt with the
    // default delays.
    trackOnboardingEvent(QStringLiteral("onboarding_completion_server_sync_started"), activeOnboardingFinalStep(),
                         QVariantMap{{QStringLiteral("retry_budget"), int(std::max<qsizetype>(1, retryDelays.size()))},
                          {QStringLiteral("has_pending_server_completion"), hasPendingServerCompletion()}});

    // The store can be destroyed while the upload is awaited, so no member may be touched until
    // this pointer has been checked.
    QPointer<AppState> self(this);
    auto uploadTask = uploadCompletionPreferences(normalized, retryDelays, token);
    const UploadTelemetry upload = co_await uploadTask;
    if (!self)
        co_return false;
    // Tracked before the checks below, so an upload that ended by cancellation is also recorded as
    // a failed sync.
    trackOnboardingEvent(upload.success ? QStringLiteral("onboarding_completion_server_sync_succeeded")
                                        : QStringLiteral("onboarding_completion_server_sync_failed"),
                         activeOnboardingFinalStep(), syncOutcomeProperties(upload));

    // A sign-out or a cancelled wizard drops the outcome; the durable copy stays on disk.
    if (token.isCancelled() || m_resetGeneration != generation)
        co_return false;
    // Here the generation is unchanged but the sign-in is gone. The durable copy is removed, or a
    // later start could take it up as a finished onboarding.
    if (!isAuthenticatedForCompletion()) {
        clearDurableOnboardingCompletionFallback();
        co_return false;
    }

    // Runs after a failed upload too: the user leaves the wizard and the preferences stay pending.
    // No immediate retry is requested, since a conflict is retried just below and other failures
    // wait for the stamped deadline.
    completeOnboarding(normalized, upload.success, upload, false);
    if (upload.success)
        co_return true;
    // A snapshot equal to the pending preferences tells the retry that this copy is known to
    // conflict, so it goes straight to the merge instead of sending the same upload again. It must
    // be set before the retry starts and after completeOnboarding has filled the pending field.
    if (upload.failureReason == u"conflict") {
        m_pendingCompletionConflictSnapshot = m_pendingServerCompletionPreferences;
        auto retry = retryPendingServerCompletion();
        co_return co_await retry;
    }
    // False says that the server has not confirmed the completion; the local completion above
    // still stands.
    co_return false;
}

// Counts as already synced: nothing is uploaded here, so the telemetry reports zero attempts and
// no latency, and any pending completion is cleared.
void AppState::completeOnboardingAfterVoice(const JobPreferences &preferences)
{
    completeOnboarding(preferences, true, UploadTelemetry{true, std::nullopt, 0, 0, std::nullopt}, false);
}

// Completes without trying an upload first. The current preferences become pending and a retry is
// started at once.
void AppState::completeOnboarding()
{
    completeOnboarding(m_preferences, false, std::nullopt, true);
}

// The common end of the three ways to complete. The pending fields are settled before saveState
// writes them and before the event reports whether a completion is pending.
void AppState::completeOnboarding(const JobPreferences &preferences, bool serverCompletionSynced,
                                  const std::optional<OnboardingCompletionUploadTelemetry> &completionSyncTelemetry,
                                  bool scheduleImmediateRetry)
{
    setIsOnboarded(true);
    setHasPendingOnboardingCompletionBridge(true);
    setPreferences(DiscoveryPreferenceSync::normalizedJobPreferences(preferences));
    if (serverCompletionSynced) {
        setPendingServerCompletionPreferences(std::nullopt);
        m_pendingServerCompletionBaseline.reset();
        m_pendingServerCompletionAccountId.reset();
        m_pendingOwnerVerificationRequired = false;
        m_pendingCompletionRetryFailureCount = 0;
        m_nextPendingCompletionAttemptAt.reset();
    } else {
        // Baseline and owner stay as the durable copy recorded them.
        setPendingServerCompletionPreferences(m_preferences);
        // Keeps a deadline that is already set. With no failures counted, a new one lies five
        // seconds ahead.
        stampInitialPendingCompletionRetryDeadline();
    }
    saveState();
    seedBrowseFiltersFromPreferences();
    trackOnboardingCompleted(serverCompletionSynced, completionSyncTelemetry);
    // Must come before the immediate retry, which is started in this same task slot and would
    // otherwise be cancelled right away.
    m_preferencesSyncTask.cancel();
    if (!serverCompletionSynced && scheduleImmediateRetry)
        startImmediatePendingCompletionRetry();
}

void AppState::startImmediatePendingCompletionRetry()
{
    QPointer<AppState> self(this);
    m_preferencesSyncTask.start([self](CancellationToken token) { return runImmediateRetry(self, token); });
    emit preferencesSyncTaskChanged();
}

void AppState::trackOnboardingCompleted(bool serverCompletionSynced,
                                        const std::optional<OnboardingCompletionUploadTelemetry> &telemetry)
{
    // Without an upload there is no telemetry, so a default value stands in and the event keeps
    // the same set of properties.
    const UploadTelemetry t = telemetry.value_or(UploadTelemetry{});
    trackOnboardingEvent(
        QStringLiteral("onboarding_completed"), activeOnboardingFinalStep(),
        QVariantMap{{QStringLiteral("wanted_job_functions"), m_preferences.wantedJobFunctions},
         {QStringLiteral("job_modality"), JobModalities::rawValue(m_preferences.jobModality)},
         {QStringLiteral("location_filter"), m_preferences.locationFilterStorage},
         {QStringLiteral("needs_sponsorship"), m_preferences.needsSponsorship},
         {QStringLiteral("internship_levels"), m_preferences.internshipLevels},
         {QStringLiteral("server_completion_synced"), serverCompletionSynced},
         {QStringLiteral("pending_server_completion"), hasPendingServerCompletion()},
         {QStringLiteral("completion_request_id"), t.requestId.value_or(QString())},
         {QStringLiteral("completion_attempts"), t.attempts},
         {QStringLiteral("completion_latency_ms"), t.durationMs},
         {QStringLiteral("completion_failure_reason"), t.failureReason.value_or(QString())}});
}

// --- the upload ---

QCoro::Task<OnboardingCompletionUploadTelemetry> AppState::uploadCompletionPreferences(
    JobPreferences preferences, QList<std::chrono::nanoseconds> retryDelays, CancellationToken token)
{
    // The loop below relies on at least one entry.
    if (retryDelays.isEmpty())
        retryDelays = onboardingCompletionRetryDelays();
    QPointer<AppState> self(this);
    Clock *clock = &this->clock();
    const double start = clock->monotonicSeconds();
    std::optional<QString> latestRequestId;

    // Each delay precedes its own attempt, so the list length is the number of attempts: {0s, 2s}
    // tries at once and, if that fails, again after two seconds. Every kind of failure moves on to
    // the next entry, a conflict included.
    for (int i = 0; i < retryDelays.size(); ++i) {
        if (retryDelays[i] > 0ns) {
            auto wait = clock->sleep(wholeMilliseconds(retryDelays[i]), token);
            co_await wait; // an interrupted wait is answered by the check below
        }
        // Attempt i has not started yet, so i is the number already made: a cancellation during
        // the second entry's wait reports 1.
        if (!self || token.isCancelled())
            co_return UploadTelemetry{false, latestRequestId, i, self ? self->elapsedMilliseconds(start) : 0,
                                      QStringLiteral("cancelled")};

        auto attemptTask = uploadCompletionAttempt(preferences, token);
        const AttemptTelemetry attempt = co_await attemptTask;
        const int elapsed = self ? self->elapsedMilliseconds(start) : 0;
        if (attempt.success)
            co_return UploadTelemetry{true, attempt.requestId, i + 1, elapsed, std::nullopt};
        // Keeps the last id the server gave, so a rejection followed by a timeout still reports
        // the rejected request's id.
        if (attempt.requestId)
            latestRequestId = attempt.requestId;
        if (i == retryDelays.size() - 1)
            co_return UploadTelemetry{false, latestRequestId, int(retryDelays.size()), elapsed,
                                      attempt.failureReason.value_or(QStringLiteral("failed"))};
    }
    // The last entry always returns from inside the loop, and the list cannot be empty here.
    Q_UNREACHABLE();
    co_return UploadTelemetry{};
}

QCoro::Task<OnboardingCompletionAttemptTelemetry> AppState::uploadCompletionAttempt(JobPreferences preferences,
                                                                                  CancellationToken token)
{
    auto latch = std::make_shared<OnboardingCompletionAttemptLatch>();
    // Two tokens, because a finished upload must stop the timer without aborting anything else,
    // while a timeout must end the request.
    CancellationToken uploadCancel;
    CancellationToken timerCancel;
    // An ended upload reports "cancelled"; that outcome settles the latch and stops the timer.
    QObject::connect(uploadCancel.notifier(), &CancellationNotifier::cancelled, latch.get(),
                     [settle = latch.get(), timerCancel] {
                         // After a timeout has won, its cancel of the upload arrives here as well.
                         // The latch is settled by then, so this offer loses and the reason stays
                         // "timeout".
                         if (settle->offer(failedAttempt(QStringLiteral("cancelled"))))
                             timerCancel.cancel();
                     });
    QObject::connect(token.notifier(), &CancellationNotifier::cancelled, latch.get(),
                     [uploadCancel] { uploadCancel.cancel(); });

    // QCoro tasks start running when called and continue after the returned task is dropped, so
    // the upload and the timer run side by side. The connections above must exist first, so that a
    // cancellation during these calls reaches the latch.
    runCompletionUpload(latch, std::move(preferences), m_onboardingSessionId, preferencesUploader(), timerCancel,
                        uploadCancel);
    runCompletionTimeout(latch, &clock(), m_dependencies.completionAttemptTimeout, timerCancel, uploadCancel);
    // A signal emitted before the connection was made is not delivered later, so a token that was
    // already cancelled has to be passed on by hand.
    if (token.isCancelled())
        uploadCancel.cancel();

    auto outcome = latch->outcome();
    co_return co_await outcome;
}

QCoro::Task<OnboardingCompletionAttemptTelemetry> AppState::performCompletionUpload(JobPreferences preferences,
                                                                                  std::optional<QString> sessionId,
                                                                                  PreferencesUploader uploader,
                                                                                  CancellationToken cancel)
{
    auto call = uploader(std::move(preferences), std::move(sessionId), std::move(cancel));
    const auto result = co_await call;
    // An answer can arrive intact and still refuse the preferences. That case is "server_rejected"
    // and keeps its request id; the branches below cover calls that gave no usable answer.
    if (result.ok()) {
        const PreferenceUploadResult &r = result.value();
        co_return AttemptTelemetry{r.success, r.requestId,
                                   r.success ? std::nullopt : std::optional(QStringLiteral("server_rejected"))};
    }
    if (isCancellationError(result.error()))
        co_return failedAttempt(QStringLiteral("cancelled"));
    if (isConflictError(result.error()))
        co_return failedAttempt(QStringLiteral("conflict"));
    co_return failedAttempt(QStringLiteral("transport_error"));
}

// Turns monotonic seconds into whole milliseconds, dropping the fraction: from 2.5 to 3.75 gives
// 1250. A negative difference gives 0.
int AppState::elapsedMilliseconds(double sinceMonotonicSeconds) const
{
    const double elapsed = (clock().monotonicSeconds() - sinceMonotonicSeconds) * 1000.0;
    return elapsed > 0 ? int(elapsed) : 0;
}

// --- the durable copy ---

void AppState::persistDurableOnboardingCompletionFallback(const JobPreferences &preferences)
{
    const PendingServerCompletionEnvelope envelope{preferences, m_authoritativeDiscoveryPreferences,
                                                   m_currentAuthenticatedAccountId};
    const QByteArray preferencesData = QJsonDocument(preferences.toJson()).toJson(QJsonDocument::Compact);
    const QByteArray envelopeData = envelope.encode();
    // Both encodings are checked before anything changes, so a failure leaves the fields and the
    // stored keys as they were.
    if (preferencesData.isEmpty() || envelopeData.isEmpty())
        return;

    // The baseline is the server copy known at this moment. A later conflict merge needs it to
    // tell the user's changes from the server's.
    m_pendingServerCompletionBaseline = m_authoritativeDiscoveryPreferences;
    m_pendingServerCompletionAccountId = m_currentAuthenticatedAccountId;
    m_pendingOwnerVerificationRequired = false;

    UserDefaults &d = *m_userDefaults;
    d.setValue(AppStateKeys::preferences(), preferencesData);
    d.setValue(AppStateKeys::pendingServerCompletionEnvelope(), envelopeData);
    // The envelope holds preferences, baseline and account together, so the separate keys are
    // removed rather than left to disagree with it.
    d.remove(AppStateKeys::pendingServerCompletionPreferences());
    d.remove(AppStateKeys::pendingServerCompletionBaseline());
    // Written to disk ahead of the in-memory flag, which completeOnboarding sets only after the
    // upload. Activation requires both of these flags.
    d.setValue(AppStateKeys::isOnboarded(), true);
    d.setValue(AppStateKeys::onboardingCompletionBridgePending(), true);
}

// Undoes the completion markers on disk but writes the session id back, so the onboarding session
// itself is kept. The stored preferences are not removed.
void AppState::clearDurableOnboardingCompletionFallback()
{
    m_pendingServerCompletionBaseline.reset();
    m_pendingServerCompletionAccountId.reset();
    m_pendingOwnerVerificationRequired = false;

    UserDefaults &d = *m_userDefaults;
    d.remove(AppStateKeys::isOnboarded());
    d.remove(AppStateKeys::onboardingCompletionBridgePending());
    d.setValue(AppStateKeys::onboardingSessionId(), m_onboardingSessionId);
    d.remove(AppStateKeys::pendingServerCompletionEnvelope());
    d.remove(AppStateKeys::pendingServerCompletionPreferences());
    d.remove(AppStateKeys::pendingServerCompletionBaseline());
}

// Rebuilds a finished onboarding from disk and returns true only when it was taken up. A missing
// bridge flag just means there is nothing to do; a bridge flag without the onboarded flag or a
// readable envelope is half a record and is cleared.
bool AppState::activateDurableOnboardingCompletionFallbackIfAvailable()
{
    const UserDefaults &d = *m_userDefaults;
    if (!isAuthenticatedForCompletion()) {
        clearDurableOnboardingCompletionFallback();
        return false;
    }
    if (!d.boolValue(AppStateKeys::onboardingCompletionBridgePending()))
        return false;
    if (!d.boolValue(AppStateKeys::isOnboarded())) {
        clearDurableOnboardingCompletionFallback();
        return false;
    }
    const auto envelope = persistedPendingServerCompletionEnvelope();
    if (!envelope) {
        clearDurableOnboardingCompletionFallback();
        return false;
    }

    // The pending fields are filled before the owner check because that check judges them. If it
    // fails, neither the preferences nor the onboarded flag has been touched.
    setPendingServerCompletionPreferences(envelope->preferences);
    m_pendingServerCompletionBaseline = envelope->baseline;
    m_pendingServerCompletionAccountId = envelope->accountId;
    if (!hasVerifiedPendingCompletionOwner())
        return false;

    setPreferences(DiscoveryPreferenceSync::normalizedJobPreferences(envelope->preferences));
    setIsOnboarded(true);
    setHasPendingOnboardingCompletionBridge(true);
    // Replaces the envelope's copy with the normalized one, so that pending and current
    // preferences are equal, as after completeOnboarding.
    setPendingServerCompletionPreferences(m_preferences);
    stampInitialPendingCompletionRetryDeadline();
    saveState();
    seedBrowseFiltersFromPreferences();
    return true;
}
