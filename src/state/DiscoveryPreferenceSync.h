#pragma once

#include "jobs/InternshipLevel.h"
#include "jobs/JobModality.h"
#include "preferences/JobPreferences.h"
#include "jobs/LocationRegion.h"
#include "preferences/DiscoveryPreferenceSaveError.h"
#include "core/Cancellation.h"
#include "core/Result.h"
#include "core/TaskHandle.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

class AppState;
class Clock;

// Keeps the store's discovery preferences in step with the server through one upload
// queue. Local edits are stored at once; uploads are debounced, sent one at a time, and
// carry the revision the client last saw. A conflict brings the server's copy, onto which
// the local edits are rebased three-way and sent again; after three conflicts in a row, or
// any other failure, the queue pauses and retries with a growing delay. Edits are never
// lost: an edit made while an upload is in flight is replayed on top of its answer.
//
// Part of the application store: it lives on the main thread, and its tasks drop their
// outcome once the store's reset generation has moved (sign-out).
class DiscoveryPreferenceSync : public QObject
{
    Q_OBJECT
public:
    // Saves the preferences and returns the server's copy, or fails (a conflict carries
    // the server's copy).
    using Uploader = std::function<QCoro::Task<Result<JobPreferences, DiscoveryPreferenceSaveError>>(JobPreferences)>;
    // Returns once the delay has passed or the token is cancelled; never fails.
    using RetrySleeper = std::function<QCoro::Task<>(std::chrono::nanoseconds, CancellationToken)>;

    // The latest queued edit with the server copy it was made against; kept until an
    // upload of its generation succeeds.
    struct PendingDiscoveryPreferenceIntent
    {
        JobPreferences preferences;
        JobPreferences baseline;
        quint64 editGeneration = 0;
    };

    static constexpr std::chrono::milliseconds debounceInterval{350};

    DiscoveryPreferenceSync(AppState &store, Uploader uploader, RetrySleeper retrySleeper, Clock &clock);
    ~DiscoveryPreferenceSync() override;

    // The role families in their canonical list, with the three older role flags derived
    // from it; every other field unchanged.
    static JobPreferences normalizedJobPreferences(const JobPreferences &preferences);
    // 5 s for the first retry, doubling up to 80 s from the fifth on.
    static std::chrono::nanoseconds retryDelay(qint64 retryNumber);

    // Stores a record locally (normalised) and saves; uploads nothing.
    void updatePreferences(const JobPreferences &preferences, bool syncBrowseFilters, bool propagateToPendingCompletion);
    // Takes a server copy as authoritative and as the local record. An edit still on its
    // way up (debouncing, uploading, queued or paused) is rebased onto the copy and stays
    // on its way.
    void adoptAuthoritativeDiscoveryPreferences(const JobPreferences &server, bool syncBrowseFilters,
                                                bool propagateToPendingCompletion);
    // Writes the session's filter choices into the shared browse filters and the
    // preferences, then schedules an upload. An empty region set stands for every region.
    void commitBrowseFilters(const std::optional<LocationRegionSet> &locationFilters,
                             const std::optional<JobModality> &modality,
                             const std::optional<QSet<InternshipLevel>> &internshipLevels);
    // Uploads the preferences after 350 ms without another call.
    void syncPreferencesDebounced();
    // Stores `preferences` (if given), uploads whatever is queued now and returns once no
    // upload runs: the current preferences when the last upload succeeded, else none.
    QCoro::Task<std::optional<JobPreferences>> flushPendingPreferenceSync(std::optional<JobPreferences> preferences);

    // Maintenance holds uploads back: no timed retry while a notice stands.
    void pauseForMaintenance();
    // The notice was cleared: a waiting record goes up at once.
    void resumeAfterMaintenance();
    // Sign-out: cancels the tasks and returns every field to its initial value.
    void resetForSignOut();
    // A stored completion belonged to another account: as sign-out, but the outcome of the
    // last upload is kept.
    void discardForAccountMismatch();

    const std::optional<JobPreferences> &pendingDiscoveryPreferences() const { return m_pendingDiscoveryPreferences; }
    const std::optional<JobPreferences> &pendingDiscoveryPreferenceBaseline() const
    {
        return m_pendingDiscoveryPreferenceBaseline;
    }
    quint64 pendingDiscoveryPreferenceEditGeneration() const { return m_pendingDiscoveryPreferenceEditGeneration; }
    const std::optional<PendingDiscoveryPreferenceIntent> &pendingDiscoveryPreferenceIntent() const
    {
        return m_pendingDiscoveryPreferenceIntent;
    }
    quint64 discoveryPreferenceEditGeneration() const { return m_discoveryPreferenceEditGeneration; }
    bool isDiscoveryPreferenceConflictRetryPaused() const { return m_isDiscoveryPreferenceConflictRetryPaused; }
    qint64 discoveryPreferenceConflictPauseCount() const { return m_discoveryPreferenceConflictPauseCount; }
    bool lastDiscoveryPreferenceSyncSucceeded() const { return m_lastDiscoveryPreferenceSyncSucceeded; }
    bool isDebouncing() const { return m_discoveryPreferencesDebounceTask.isActive(); }
    bool isUploading() const { return m_discoveryPreferencesUploadTask.isActive(); }
    bool hasScheduledRetry() const { return m_discoveryPreferenceConflictRetryTask.isActive(); }

signals:
    // The running drain ended (or was cancelled); a flush waiting for it looks again.
    void uploadTaskEnded();

private:
    void enqueueDiscoveryPreferenceUpload(const JobPreferences &preferences,
                                          const std::optional<JobPreferences> &preservingBaseline,
                                          std::optional<quint64> editGeneration);
    // Enqueues the waiting record with its own baseline and generation.
    void enqueuePendingRecord();
    QCoro::Task<> drainDiscoveryPreferenceUploads(CancellationToken token);
    // Steps shared by every adoption: the copy becomes authoritative, `record` the local one.
    void adoptServerCopy(const JobPreferences &server, const JobPreferences &record, bool syncBrowseFilters,
                         bool propagateToPendingCompletion);
    // The record to show once `server` is adopted: the copy, or the waiting edit replayed on it.
    JobPreferences keepingWaitingEdits(const JobPreferences &server);
    // As above for the answer to our own upload, where only a paused queue keeps its record.
    JobPreferences keepingPausedEdit(const JobPreferences &server);
    // Replays the queued edit on `server`, which becomes its baseline; returns the result.
    JobPreferences rebasedQueuedRecord(const JobPreferences &server);
    void adoptUploadedCopy(const JobPreferences &server, const JobPreferences &uploaded, quint64 generation);
    void rebaseOntoConflict(const DiscoveryPreferenceConflict &conflict, const JobPreferences &uploaded,
                            const JobPreferences &baseline, quint64 generation);
    void keepFailedUpload(const JobPreferences &uploaded, const JobPreferences &baseline, quint64 generation);
    void finishDrain(const CancellationToken &token, int resetGeneration);
    void clearIntentOfGeneration(quint64 generation);
    void scheduleDiscoveryPreferenceConflictRetry();
    QCoro::Task<> retryAfter(std::chrono::nanoseconds delay, int resetGeneration, CancellationToken token);
    QCoro::Task<> debounce(CancellationToken token);
    void cancelTasks();
    void clearQueue();

    AppState &m_store;
    Uploader m_uploader;
    RetrySleeper m_retrySleeper;
    Clock &m_clock;

    std::optional<JobPreferences> m_pendingDiscoveryPreferences;
    std::optional<JobPreferences> m_pendingDiscoveryPreferenceBaseline;
    quint64 m_pendingDiscoveryPreferenceEditGeneration = 0;
    std::optional<PendingDiscoveryPreferenceIntent> m_pendingDiscoveryPreferenceIntent;
    quint64 m_discoveryPreferenceEditGeneration = 0;
    bool m_isDiscoveryPreferenceConflictRetryPaused = false;
    qint64 m_discoveryPreferenceConflictPauseCount = 0;
    bool m_lastDiscoveryPreferenceSyncSucceeded = true;
    TaskHandle m_discoveryPreferencesDebounceTask;
    TaskHandle m_discoveryPreferencesUploadTask;
    TaskHandle m_discoveryPreferenceConflictRetryTask;
};
