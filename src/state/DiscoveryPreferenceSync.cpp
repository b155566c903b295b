/*
 * Carries edits of the discovery preferences from the store to the server through a queue that
 * holds a single record. An edit changes the store first, waits out a debounce and is then queued
 * with the server copy it was made on and an edit generation. A drain sends one record at a time:
 * an accepted answer becomes the confirmed copy, a conflict is rebased and resent, and another
 * failure pauses the queue until a delayed retry, a flush, a new edit or the end of maintenance.
 * After a wait, the coroutines check that the object still exists before touching its members, and
 * drop results that a cancellation or a store reset has overtaken.
 */
#include "state/DiscoveryPreferenceSync.h"
#include "state/PendingVoiceCompletion.h"

#include "state/AppState.h"
#include "core/AppEvents.h"
#include "core/Clock.h"
#include "core/SignalOrDestroyed.h"
#include "preferences/BrowseFilterState.h"

#include <QPointer>

#include <algorithm>

namespace {

// A record is sent at most three times in a row against conflicts before the queue pauses.
constexpr int immediateConflictResends = 2;

// Stands in for an empty selection when a modality that includes internships is chosen.
QSet<InternshipLevel> allInternshipLevels()
{
    const auto &all = InternshipLevels::allCases();
    return {all.cbegin(), all.cend()};
}

} // namespace

DiscoveryPreferenceSync::DiscoveryPreferenceSync(AppState &store, Uploader uploader, RetrySleeper retrySleeper,
                                                 Clock &clock)
    : m_store(store), m_uploader(std::move(uploader)), m_retrySleeper(std::move(retrySleeper)), m_clock(clock)
{
}

DiscoveryPreferenceSync::~DiscoveryPreferenceSync() = default;

// The canonical function list is the source and the three role booleans are derived from it, so
// whatever the input's booleans say is overwritten. Two records must both have passed through here
// before a comparison or rebase, or differences of form would count as edits.
JobPreferences DiscoveryPreferenceSync::normalizedJobPreferences(const JobPreferences &preferences)
{
    JobPreferences out = preferences;
    out.wantedJobFunctions = JobPreferences::canonicalJobFunctions(preferences.wantedJobFunctions);
    const auto roles = JobPreferences::legacyRoleBooleans(out.wantedJobFunctions);
    out.wantsPM = roles.wantsPM;
    out.wantsStrategyOps = roles.wantsStrategyOps;
    out.wantsPartnerships = roles.wantsPartnerships;
    return out;
}

// Doubles from five seconds and stops growing at the fifth retry: 1 gives 5 s, 2 gives 10 s, 3
// gives 20 s, 4 gives 40 s, and 5 or more gives 80 s. Zero or a negative number counts as 1, which
// keeps the shift between 0 and 4.
std::chrono::nanoseconds DiscoveryPreferenceSync::retryDelay(qint64 retryNumber)
{
    const qint64 doublings = std::clamp<qint64>(retryNumber, 1, 5) - 1;
    return std::chrono::nanoseconds(std::chrono::seconds(5)) * (qint64(1) << doublings);
}

// --- local changes ---

void DiscoveryPreferenceSync::updatePreferences(const JobPreferences &preferences, bool syncBrowseFilters,
                                                bool propagateToPendingCompletion)
{
    // Changes and saves the local record only; nothing is queued for upload here. Callers that
    // want the change sent start the debounce or enqueue it themselves.
    const JobPreferences normalized = normalizedJobPreferences(preferences);
    m_store.setPreferences(normalized);
    // A pending completion is updated only if one exists; this never creates one.
    if (propagateToPendingCompletion && m_store.pendingServerCompletionPreferences())
        m_store.setPendingServerCompletionPreferences(normalized);
    if (syncBrowseFilters)
        BrowseFilterState::shared().seedFromPreferences(normalized, false, true);
    m_store.saveState();
}

// The record to keep is worked out before adoptServerCopy runs, because it is rebased from the
// confirmed copy still in the store. Once that copy is replaced, the baseline of the waiting edits
// would be gone.
void DiscoveryPreferenceSync::adoptAuthoritativeDiscoveryPreferences(const JobPreferences &server,
                                                                     bool syncBrowseFilters,
                                                                     bool propagateToPendingCompletion)
{
    adoptServerCopy(server, keepingWaitingEdits(server), syncBrowseFilters, propagateToPendingCompletion);
}

// `server` becomes the confirmed copy and the completion's baseline, while `record` becomes the
// working copy and the completion's preferences. The two differ when unsent edits have been
// replayed on the server's copy.
void DiscoveryPreferenceSync::adoptServerCopy(const JobPreferences &server, const JobPreferences &record,
                                              bool syncBrowseFilters, bool propagateToPendingCompletion)
{
    m_store.assignAuthoritativeDiscoveryPreferences(server);
    if (propagateToPendingCompletion && m_store.pendingServerCompletionPreferences())
        m_store.setPendingServerCompletionBaseline(normalizedJobPreferences(server));
    updatePreferences(record, syncBrowseFilters, propagateToPendingCompletion);
}

JobPreferences DiscoveryPreferenceSync::keepingWaitingEdits(const JobPreferences &server)
{
    // A copy fetched elsewhere (the account catch-up when the app comes to the front, a
    // screen's own save) can arrive while this device's change is still on its way: waiting
    // for its debounce, sent and unanswered, or queued. Taking the copy as it is would show
    // the old record and let the debounce upload it, so the change is replayed on the copy
    // and stays on its way.
    const bool debouncing = m_discoveryPreferencesDebounceTask.isActive();
    // The drain empties the pending record before it sends, so during an upload the active task
    // can be the only sign that a change is still on its way.
    if (!m_pendingDiscoveryPreferences && !debouncing && !m_discoveryPreferencesUploadTask.isActive())
        return server;
    // The queued record is moved onto the new copy even while a debounce runs, since it may be
    // sent before the debounce ends. Its result is returned only without a debounce, because it
    // lacks the edit still waiting there.
    if (m_pendingDiscoveryPreferences) {
        const JobPreferences queued = rebasedQueuedRecord(server);
        if (!debouncing)
            return queued;
    }
    // The working copy holds every change since the last copy the server confirmed, the one
    // the debounce has not handed to the queue yet included. Stored records are normalised,
    // so the confirmed copy is too before the two are compared.
    return m_store.preferences().rebased(server, normalizedJobPreferences(m_store.authoritativeDiscoveryPreferences()));
}

// Used once an upload has been accepted. Outside a paused queue the server's answer stands as it
// is.
JobPreferences DiscoveryPreferenceSync::keepingPausedEdit(const JobPreferences &server)
{
    if (m_isDiscoveryPreferenceConflictRetryPaused && m_pendingDiscoveryPreferences)
        return rebasedQueuedRecord(server);
    return server;
}

// Needs a queued record. With an intent, each rebase starts again from the original edit and its
// original baseline: an edit made on revision 4 is compared with 4 both when revision 5 arrives
// and when 6 does, so changes picked up from 5 are not mistaken for the user's.
JobPreferences DiscoveryPreferenceSync::rebasedQueuedRecord(const JobPreferences &server)
{
    // The latest queued edit against the copy it was made on; the intent and the pending
    // generation stay as they are.
    const JobPreferences edit = m_pendingDiscoveryPreferenceIntent ? m_pendingDiscoveryPreferenceIntent->preferences
                                                                   : *m_pendingDiscoveryPreferences;
    // Without an intent the queued record is its own edit, and its baseline is the copy it was
    // last rebased on. That is why record and baseline are replaced together below.
    const JobPreferences baseline =
        m_pendingDiscoveryPreferenceIntent
            ? m_pendingDiscoveryPreferenceIntent->baseline
            : m_pendingDiscoveryPreferenceBaseline.value_or(m_store.authoritativeDiscoveryPreferences());
    const JobPreferences rebased = edit.rebased(server, baseline);
    m_pendingDiscoveryPreferences = rebased;
    m_pendingDiscoveryPreferenceBaseline = server;
    return rebased;
}

// An absent argument leaves its filter alone, while an empty location set means all regions. The
// modality is applied before the levels because the levels are checked against the modality then
// in force.
void DiscoveryPreferenceSync::commitBrowseFilters(const std::optional<LocationRegionSet> &locationFilters,
                                                  const std::optional<JobModality> &modality,
                                                  const std::optional<QSet<InternshipLevel>> &internshipLevels)
{
    BrowseFilterState &browse = BrowseFilterState::shared();
    if (locationFilters)
        browse.setLocationFilters(locationFilters->isEmpty() ? LocationRegions::allRegions() : *locationFilters);
    if (modality) {
        browse.assignModality(*modality);
        // Levels have no meaning without internships, so they are cleared. Going to a modality
        // with internships while none is selected selects all of them; an existing selection is
        // kept.
        if (!JobModalities::includesInternships(*modality))
            browse.setInternshipLevels({});
        else if (browse.internshipLevels().isEmpty())
            browse.setInternshipLevels(allInternshipLevels());
    }
    // Levels passed in replace what the modality step chose, unless the modality excludes
    // internships, in which case they are dropped.
    if (internshipLevels)
        browse.setInternshipLevels(JobModalities::includesInternships(browse.modality()) ? *internshipLevels
                                                                                         : QSet<InternshipLevel>{});
    const JobPreferences committed = normalizedJobPreferences(browse.preferenceSnapshot(m_store.preferences()));
    browse.commitFilterChange(false);
    // The browse filters are not seeded again, since this record was just taken from them.
    updatePreferences(committed, false, true);
    emit AppEvents::shared().pelloraBrowseFiltersDidChange();
    syncPreferencesDebounced();
}

void DiscoveryPreferenceSync::syncPreferencesDebounced()
{
    // The new number marks the store as edited since the last upload. If generation 3 is out and
    // an edit makes it 4, the answer to 3 is recognised as older and the edit is replayed on it.
    ++m_discoveryPreferenceEditGeneration;
    m_discoveryPreferencesDebounceTask.start([this](CancellationToken token) { return debounce(token); });
}

QCoro::Task<> DiscoveryPreferenceSync::debounce(CancellationToken token)
{
    QPointer<DiscoveryPreferenceSync> self(this);
    auto sleepTask = m_clock.sleep(debounceInterval, token);
    const bool elapsed = co_await sleepTask;
    if (!elapsed || !self || token.isCancelled())
        co_return;
    // Marks the debounce as over before the record is queued; otherwise a flush or an arriving
    // server copy would still take the edit for one that is waiting.
    m_discoveryPreferencesDebounceTask.cancel();
    // The record is read now, not when the edit was made, so it includes every change made to the
    // store during the wait.
    enqueueDiscoveryPreferenceUpload(m_store.preferences(), std::nullopt, m_discoveryPreferenceEditGeneration);
}

// Sends what is waiting without further delay and waits for the outcome. A given record counts as
// a new edit, and a waiting debounce is cut short. An empty result does not mean the edit is lost:
// after a conflict or failure it stays queued for a retry.
QCoro::Task<std::optional<JobPreferences>> DiscoveryPreferenceSync::flushPendingPreferenceSync(
    std::optional<JobPreferences> preferences)
{
    QPointer<DiscoveryPreferenceSync> self(this);
    if (preferences) {
        ++m_discoveryPreferenceEditGeneration;
        m_discoveryPreferencesDebounceTask.cancel();
        m_store.setPreferences(normalizedJobPreferences(*preferences));
        m_store.saveState();
        enqueueDiscoveryPreferenceUpload(m_store.preferences(), std::nullopt, m_discoveryPreferenceEditGeneration);
    } else if (m_discoveryPreferencesDebounceTask.isActive()) {
        m_discoveryPreferencesDebounceTask.cancel();
        enqueueDiscoveryPreferenceUpload(m_store.preferences(), std::nullopt, m_discoveryPreferenceEditGeneration);
    } else if (m_pendingDiscoveryPreferences && !m_discoveryPreferencesUploadTask.isActive()) {
        // A paused queue: flushing lifts the pause.
        enqueuePendingRecord();
    }
    // A drain may hand over to a fresh one; wait until none runs. A sync destroyed meanwhile
    // (with its store) ends the wait with nothing rather than leaving it waiting for ever.
    while (m_discoveryPreferencesUploadTask.isActive()) {
        auto ended = signalOrDestroyed(this, &DiscoveryPreferenceSync::uploadTaskEnded);
        const bool fired = co_await ended;
        if (!fired || !self)
            co_return std::nullopt;
    }
    // Holds the outcome of the last answered upload, so a flush with nothing to send reports that
    // earlier outcome.
    if (!m_lastDiscoveryPreferenceSyncSucceeded)
        co_return std::nullopt;
    co_return m_store.preferences();
}

// --- the queue ---

void DiscoveryPreferenceSync::enqueueDiscoveryPreferenceUpload(const JobPreferences &preferences,
                                                               const std::optional<JobPreferences> &preservingBaseline,
                                                               std::optional<quint64> editGeneration)
{
    // This record goes out now, so a scheduled retry of the queue is no longer needed.
    m_discoveryPreferenceConflictRetryTask.cancel();
    const JobPreferences baseline = preservingBaseline.value_or(m_store.authoritativeDiscoveryPreferences());
    const quint64 generation = editGeneration.value_or(m_pendingDiscoveryPreferenceEditGeneration);
    // Resending under the same generation keeps the first intent, and with it the edit as the user
    // made it. A new generation replaces it.
    if (!m_pendingDiscoveryPreferenceIntent || m_pendingDiscoveryPreferenceIntent->editGeneration != generation)
        m_pendingDiscoveryPreferenceIntent = PendingDiscoveryPreferenceIntent{preferences, baseline, generation};
    m_pendingDiscoveryPreferences = preferences;
    m_pendingDiscoveryPreferenceBaseline = baseline;
    m_pendingDiscoveryPreferenceEditGeneration = generation;
    // Any enqueue lifts a pause, whether it comes from a new edit, a flush or a retry.
    m_isDiscoveryPreferenceConflictRetryPaused = false;
    // A running drain picks the record up in its next pass.
    if (!m_discoveryPreferencesUploadTask.isActive()) {
        m_discoveryPreferencesUploadTask.start(
            [this](CancellationToken token) { return drainDiscoveryPreferenceUploads(token); });
    }
}

// Needs a queued record. It is copied out first because the callee takes a reference and assigns
// the very member it would refer to. Baseline and generation are passed on unchanged, so the
// resend is still the same edit.
void DiscoveryPreferenceSync::enqueuePendingRecord()
{
    const JobPreferences record = *m_pendingDiscoveryPreferences;
    enqueueDiscoveryPreferenceUpload(record, m_pendingDiscoveryPreferenceBaseline,
                                     m_pendingDiscoveryPreferenceEditGeneration);
}

QCoro::Task<> DiscoveryPreferenceSync::drainDiscoveryPreferenceUploads(CancellationToken token)
{
    QPointer<DiscoveryPreferenceSync> self(this);
    // Compared after each upload, so an answer that arrives after the store was reset is not
    // applied to the new state.
    const int resetGeneration = m_store.resetGeneration();
    int attempt = 0;
    bool resending = false;
    while (m_pendingDiscoveryPreferences) {
        // The count covers one run of conflicts: the first raises it to 1, the second to 2, and
        // the third finds the limit of 2 and pauses. Any other pass starts again from 0.
        if (!resending)
            attempt = 0;
        resending = false;
        const JobPreferences uploaded = *m_pendingDiscoveryPreferences;
        const JobPreferences baseline =
            m_pendingDiscoveryPreferenceBaseline.value_or(m_store.authoritativeDiscoveryPreferences());
        const quint64 generation = m_pendingDiscoveryPreferenceEditGeneration;
        // Emptied before sending, so a record found here afterwards was queued during the upload.
        // The local copies are what a conflict or failure is rebuilt from.
        m_pendingDiscoveryPreferences.reset();
        m_pendingDiscoveryPreferenceBaseline.reset();

        // A local copy keeps the callable alive across the wait even if this object is destroyed
        // meanwhile.
        const Uploader uploader = m_uploader;
        auto uploadTask = uploader(uploaded);
        const auto result = co_await uploadTask;
        if (!self)
            co_return;
        if (token.isCancelled() || m_store.resetGeneration() != resetGeneration)
            break;

        if (result.ok()) {
            adoptUploadedCopy(result.value(), uploaded, generation);
            continue;
        }
        if (const DiscoveryPreferenceConflict *conflict = result.error().conflict()) {
            rebaseOntoConflict(*conflict, uploaded, baseline, generation);
            if (attempt >= immediateConflictResends) {
                m_isDiscoveryPreferenceConflictRetryPaused = true;
                scheduleDiscoveryPreferenceConflictRetry();
                break;
            }
            ++attempt;
            resending = true;
            continue;
        }
        // Other failures are not resent at once; the record goes back to the queue and waits for
        // the delayed retry.
        keepFailedUpload(uploaded, baseline, generation);
        break;
    }
    finishDrain(token, resetGeneration);
}

void DiscoveryPreferenceSync::adoptUploadedCopy(const JobPreferences &server, const JobPreferences &uploaded,
                                                quint64 generation)
{
    m_discoveryPreferenceConflictPauseCount = 0;
    m_lastDiscoveryPreferenceSyncSucceeded = true;
    // Newer preferences were accepted: a kept voice save is older than them.
    PendingVoiceCompletion::drop(m_store.userDefaults());

    // Can happen when a newer copy was fetched during the upload: with revision 9 held, an answer
    // at revision 8 must not replace it.
    if (server.discoveryPreferenceRevision < m_store.authoritativeDiscoveryPreferences().discoveryPreferenceRevision) {
        // An answer older than the copy we already hold: keep the local record.
        if (m_store.pendingServerCompletionPreferences()) {
            m_store.setPendingServerCompletionBaseline(
                normalizedJobPreferences(m_store.authoritativeDiscoveryPreferences()));
            m_store.setPendingServerCompletionPreferences(normalizedJobPreferences(m_store.preferences()));
            m_store.saveState();
        }
        clearIntentOfGeneration(generation);
        return;
    }

    m_store.assignAuthoritativeDiscoveryPreferences(server);
    // Either test is enough. Equal records mean a later edit ended where the upload started; an
    // equal generation means that no edit was counted, even if the working copy was rebased on a
    // fetched copy meanwhile.
    if (m_store.preferences() == uploaded || m_discoveryPreferenceEditGeneration == generation) {
        // Nothing was edited while it was out: the answer is the record. Only a queue paused
        // meanwhile (maintenance) keeps a record of its own.
        adoptServerCopy(server, keepingPausedEdit(server), true, true);
        clearIntentOfGeneration(generation);
        return;
    }

    // Edited while the upload ran: replay the edit on the server's copy and send it.
    JobPreferences replayed = m_store.preferences().rebased(server, uploaded);
    replayed.discoveryPreferenceRevision = server.discoveryPreferenceRevision;
    m_store.setPreferences(replayed);
    m_store.saveState();
    // No enqueue is needed: the drain that called this finds the record in its next pass.
    m_pendingDiscoveryPreferences = replayed;
    m_pendingDiscoveryPreferenceBaseline = server;
    m_pendingDiscoveryPreferenceEditGeneration = m_discoveryPreferenceEditGeneration;
    m_pendingDiscoveryPreferenceIntent =
        PendingDiscoveryPreferenceIntent{replayed, server, m_discoveryPreferenceEditGeneration};
}

// Replays in two layers. With baseline A, sent record B and server copy C, the resent record is C
// plus the changes from A to B; a working copy D edited meanwhile then adds its changes from B to
// D. The result is left in the queue, and the drain decides whether to resend or pause.
void DiscoveryPreferenceSync::rebaseOntoConflict(const DiscoveryPreferenceConflict &conflict,
                                                 const JobPreferences &uploaded, const JobPreferences &baseline,
                                                 quint64 generation)
{
    m_lastDiscoveryPreferenceSyncSucceeded = false;
    const JobPreferences &server = conflict.authoritativePreferences;
    const JobPreferences resent = uploaded.rebased(server, baseline);
    // Edits made during the upload go on top.
    JobPreferences applied =
        m_discoveryPreferenceEditGeneration == generation ? resent : m_store.preferences().rebased(resent, uploaded);
    applied.discoveryPreferenceRevision = server.discoveryPreferenceRevision;
    m_store.setPreferences(applied);
    m_store.assignAuthoritativeDiscoveryPreferences(server);
    const auto &completion = m_store.pendingServerCompletionPreferences();
    // A completion follows only if it is the record that was sent; one with other contents is left
    // as it is.
    if (completion && *completion == uploaded) {
        m_store.setPendingServerCompletionPreferences(m_store.preferences());
        m_store.setPendingServerCompletionBaseline(server);
    }
    m_store.saveState();
    m_pendingDiscoveryPreferences = m_store.preferences();
    m_pendingDiscoveryPreferenceBaseline = server;
    // The queued record now includes edits made during the upload, so it takes the later
    // generation.
    m_pendingDiscoveryPreferenceEditGeneration = std::max(m_discoveryPreferenceEditGeneration, generation);
}

void DiscoveryPreferenceSync::keepFailedUpload(const JobPreferences &uploaded, const JobPreferences &baseline,
                                               quint64 generation)
{
    m_lastDiscoveryPreferenceSyncSucceeded = false;
    // A record queued meanwhile is newer and supersedes the failed one.
    if (!m_pendingDiscoveryPreferences) {
        // Restored with its own baseline and generation, so the retry still replays the same edit.
        m_pendingDiscoveryPreferences = uploaded;
        m_pendingDiscoveryPreferenceBaseline = baseline;
        m_pendingDiscoveryPreferenceEditGeneration = generation;
    }
    // Set even when a newer record is waiting, so finishDrain does not send it straight into the
    // same failure.
    m_isDiscoveryPreferenceConflictRetryPaused = true;
    // In maintenance the queue waits for the notice to be cleared instead.
    if (!m_store.maintenanceNotice())
        scheduleDiscoveryPreferenceConflictRetry();
}

void DiscoveryPreferenceSync::finishDrain(const CancellationToken &token, int resetGeneration)
{
    if (m_store.resetGeneration() != resetGeneration)
        return;
    // A drain that was cancelled and replaced leaves the new one alone.
    const bool current =
        m_discoveryPreferencesUploadTask.isActive() && m_discoveryPreferencesUploadTask.token().notifier() == token.notifier();
    if (!current)
        return;
    // Must come before the enqueue below, which starts a drain only when none is active.
    m_discoveryPreferencesUploadTask.cancel();
    // A new drain starts before the signal, so a waiting flush sees it running and keeps waiting.
    if (m_pendingDiscoveryPreferences && !m_isDiscoveryPreferenceConflictRetryPaused)
        enqueuePendingRecord();
    emit uploadTaskEnded();
}

void DiscoveryPreferenceSync::clearIntentOfGeneration(quint64 generation)
{
    // An intent of a newer edit is kept, as later rebases still need it.
    if (m_pendingDiscoveryPreferenceIntent && m_pendingDiscoveryPreferenceIntent->editGeneration == generation)
        m_pendingDiscoveryPreferenceIntent.reset();
}

// --- retries ---

void DiscoveryPreferenceSync::scheduleDiscoveryPreferenceConflictRetry()
{
    m_discoveryPreferenceConflictRetryTask.cancel();
    // The count grows over successive pauses and returns to zero only when an upload is accepted
    // or the queue is cleared, so repeated failures wait longer each time.
    const qint64 retryNumber = ++m_discoveryPreferenceConflictPauseCount;
    const std::chrono::nanoseconds delay = retryDelay(retryNumber);
    const int resetGeneration = m_store.resetGeneration();
    m_discoveryPreferenceConflictRetryTask.start(
        [this, delay, resetGeneration](CancellationToken token) { return retryAfter(delay, resetGeneration, token); });
}

QCoro::Task<> DiscoveryPreferenceSync::retryAfter(std::chrono::nanoseconds delay, int resetGeneration,
                                                  CancellationToken token)
{
    QPointer<DiscoveryPreferenceSync> self(this);
    const RetrySleeper sleeper = m_retrySleeper;
    auto sleepTask = sleeper(delay, token);
    // The sleeper's result is not used; a cancelled wait is noticed through the token.
    co_await sleepTask;
    if (!self || token.isCancelled() || m_store.resetGeneration() != resetGeneration)
        co_return;
    m_discoveryPreferenceConflictRetryTask.cancel();
    // The queue stays paused until the maintenance notice is cleared.
    if (m_store.maintenanceNotice())
        co_return;
    m_isDiscoveryPreferenceConflictRetryPaused = false;
    if (m_pendingDiscoveryPreferences)
        enqueuePendingRecord();
}

// --- maintenance and clearing ---

void DiscoveryPreferenceSync::pauseForMaintenance()
{
    // A running upload is not cancelled and its answer is still adopted; keepingPausedEdit then
    // preserves a record queued beside it.
    m_discoveryPreferenceConflictRetryTask.cancel();
    m_isDiscoveryPreferenceConflictRetryPaused = true;
}

void DiscoveryPreferenceSync::resumeAfterMaintenance()
{
    // A running drain takes a queued record in its next pass whether or not the queue is paused.
    // With nothing queued the pause stays set, and the next enqueue lifts it.
    if (!m_pendingDiscoveryPreferences || m_discoveryPreferencesUploadTask.isActive())
        return;
    m_isDiscoveryPreferenceConflictRetryPaused = false;
    enqueuePendingRecord();
}

void DiscoveryPreferenceSync::resetForSignOut()
{
    discardForAccountMismatch();
    // Keeps a failure of the old session from being reported by a flush in the next one.
    m_lastDiscoveryPreferenceSyncSucceeded = true;
}

void DiscoveryPreferenceSync::discardForAccountMismatch()
{
    // Read before cancelling, which makes the task inactive. The cancelled drain no longer counts
    // as current and will not signal its end, so waiting flushes are woken from here, after the
    // queue is empty.
    const bool wasUploading = m_discoveryPreferencesUploadTask.isActive();
    cancelTasks();
    clearQueue();
    if (wasUploading)
        emit uploadTaskEnded();
}

void DiscoveryPreferenceSync::cancelTasks()
{
    // The handles become inactive at once, while a suspended coroutine ends when it resumes and
    // finds its token cancelled.
    m_discoveryPreferencesDebounceTask.cancel();
    m_discoveryPreferencesUploadTask.cancel();
    m_discoveryPreferenceConflictRetryTask.cancel();
}

void DiscoveryPreferenceSync::clearQueue()
{
    m_pendingDiscoveryPreferences.reset();
    m_pendingDiscoveryPreferenceBaseline.reset();
    // Generations can start again from 0 because the tasks are cancelled first: a late answer
    // carrying an old number is dropped by the drain before numbers are compared.
    m_pendingDiscoveryPreferenceEditGeneration = 0;
    m_pendingDiscoveryPreferenceIntent.reset();
    m_discoveryPreferenceEditGeneration = 0;
    m_isDiscoveryPreferenceConflictRetryPaused = false;
    m_discoveryPreferenceConflictPauseCount = 0;
}
