/*
 * Applies job status changes to the loaded rows, the Best Match candidates and the paging totals,
 * and keeps removed rows so they can return. A change made here waits for the server before
 * touching a row; one announced elsewhere may be optimistic and is counted until it settles. Row
 * changes raise the mutation generation, which lets a page requested earlier be recognised as out
 * of date. Changes the rows cannot fully show set a refresh flag, and a single drain task reloads
 * once no optimistic change is pending. Callers pair a registered optimistic change with one call
 * to handleOptimisticMutationSettled.
 */
#include "feed/JobFeedViewModel.h"

#include "core/Clock.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobFeedQueryPolicy.h"
#include "jobs/JobStatusEvents.h"
#include "jobs/JobStatusPolicy.h"
#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"

// Status changes under a loaded folder: confirmed actions, changes announced elsewhere,
// the removal buffer that lets a refused change put its row back, and the one reload owed
// once every optimistic change has settled.

// --- row edits ---------------------------------------------------------------------------

void JobFeedViewModel::setRowStatus(int row, std::optional<JobUserStatus> status)
{
    // The row must be valid, as it is used unchecked. Listeners are told after both fields are
    // set, so they don't read a new status with an old time.
    m_jobs[row].setUserStatus(status);
    m_jobs[row].setStatusUpdatedAt(m_clock.now());
    emit dataChanged(index(row), index(row));
}

void JobFeedViewModel::insertRow(int row, const JobPosting &job)
{
    beginInsertRows(QModelIndex(), row, row);
    // m_jobs and m_jobIds run in parallel, and both must change between the begin and end calls or
    // the view and the id lookups disagree about rows.
    m_jobs.insert(row, job);
    m_jobIds.insert(row, job.id());
    endInsertRows();
}

void JobFeedViewModel::removeRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    // The id has to be read while the job is still in the list. Its departing mark goes with it,
    // so the same job is not drawn as departing if it comes back.
    m_pendingRemovals.remove(m_jobs.at(row).id());
    m_jobs.removeAt(row);
    m_jobIds.removeAt(row);
    endRemoveRows();
}

// A row that left the folder also left the server's order: the next page starts one row
// earlier (a row seen twice is skipped when the page arrives).
void JobFeedViewModel::lowerTotal()
{
    // An unknown total stays unknown. With a total of 120 and 40 wire rows loaded, one departure
    // gives 119 and 39.
    if (m_total)
        m_total = std::max<qint64>(*m_total - 1, 0);
    m_wireRowsLoaded = std::max<qint64>(m_wireRowsLoaded - 1, 0);
}

void JobFeedViewModel::raiseTotal()
{
    if (m_total)
        m_total = *m_total + 1;
    ++m_wireRowsLoaded;
}

// --- confirmed actions -----------------------------------------------------------------

QCoro::Task<> JobFeedViewModel::performAction(JobAction action, JobPosting job)
{
    return performActionIn(Self(this), action, std::move(job));
}

// The confirmed path: no row changes before the server has answered with success, so there is
// nothing to undo on failure. A failed request shows an error, while an answer without success
// ends quietly.
QCoro::Task<> JobFeedViewModel::performActionIn(Self self, JobAction action, JobPosting job)
{
    auto request = JobEndpoints::updateJobStatus(self->m_api, job.id(), action);
    const auto answer = co_await request;
    if (!self)
        co_return;
    if (!answer.ok()) {
        self->setErrorMessage(QStringLiteral("Failed to update job status"));
        co_return;
    }
    if (!answer.value().success)
        co_return;
    const std::optional<JobUserStatus> status = JobStatusPolicy::status(action);
    // The row is looked up after the wait because rows may have moved meanwhile. A job no longer
    // listed still gets its follow-up and its announcement below.
    if (const auto row = self->indexOfJob(job.id())) {
        self->recordFeedMutation();
        self->setRowStatus(*row, status);
        self->synchronizeBestMatchCandidateStatus(job.id(), status);
        // The job may no longer match the open folder; its row then leaves and the paging offset
        // follows it.
        if (!JobFeedQueryPolicy::matches(status, self->m_statusFilter)) {
            self->removeRow(*row);
            self->lowerTotal();
        }
        self->bumpJobsVersion();
    }
    // Check Later sets a reminder to confirm the application; the other actions make an earlier
    // reminder for this job pointless.
    if (action == JobAction::CheckLater)
        self->m_applyConfirmation.scheduleFollowUp(job.id(), self->m_applyConfirmation.followUpDelayNanoseconds());
    else
        self->m_applyConfirmation.cancelFollowUp(job.id());
    if (action != JobAction::Undo)
        self->m_appState.recordFirstJobActionTaken();
    // The job here is the caller's copy, so its status is still the one from before the action,
    // which listeners receive as the previous status.
    JobStatusEvents::post(job.id(), action, status, false, job.userStatus(), true);
}

// --- the removal buffer --------------------------------------------------------------------

bool JobFeedViewModel::bufferForRemovalIfNeeded(qint64 jobId, std::optional<JobUserStatus> newStatus,
                                                bool isOptimistic)
{
    const auto row = indexOfJob(jobId);
    if (!row)
        return false;
    const bool belongs = JobFeedQueryPolicy::matches(newStatus, m_statusFilter);
    if (isOptimistic) {
        // Counted even when the row stays, since the change must settle either way. The refresh is
        // owed just when the row is to leave.
        registerOptimisticMutation(jobId);
        if (!belongs)
            m_needsPostMutationRefresh = true;
    }
    recordFeedMutation();
    if (belongs) {
        setRowStatus(*row, newStatus);
        synchronizeBestMatchCandidateStatus(jobId, newStatus);
        bumpJobsVersion();
        return false;
    }
    // Buffered with its old status, which revertRemoval later tests against the folder.
    bufferRemovedJob(m_jobs.at(*row), *row);
    return true;
}

void JobFeedViewModel::commitRemoval(qint64 jobId)
{
    // Time has passed since buffering, so the row is found again instead of trusting the buffered
    // index. The buffer entry is kept, so a refusal arriving after this can still bring the job
    // back.
    const auto row = indexOfJob(jobId);
    if (!row)
        return;
    // The offset first: a view that hears of the removal may ask for the next page at once.
    lowerTotal();
    removeRow(*row);
    removeBestMatchCandidate(jobId);
    bumpJobsVersion();
}

void JobFeedViewModel::bufferRemovedJob(const JobPosting &job, int index)
{
    // One entry per job: a later departure replaces the earlier one, so an undo returns the newest
    // copy and position.
    m_revertBuffer.removeIf([&job](const BufferedRow &entry) { return entry.job.id() == job.id(); });
    m_revertBuffer.append({job, index});
}

std::optional<JobFeedViewModel::BufferedRow> JobFeedViewModel::takeBuffered(qint64 jobId)
{
    for (int i = 0; i < m_revertBuffer.size(); ++i) {
        if (m_revertBuffer.at(i).job.id() == jobId)
            return m_revertBuffer.takeAt(i);
    }
    return std::nullopt;
}

bool JobFeedViewModel::restoreRemovedJob(qint64 jobId, std::optional<JobUserStatus> restoredStatus)
{
    // The entry is consumed whatever follows. A job already listed counts as restored, while a
    // status that does not fit the folder gives false.
    std::optional<BufferedRow> entry = takeBuffered(jobId);
    if (!entry)
        return false;
    if (indexOfJob(jobId))
        return true;
    if (!JobFeedQueryPolicy::matches(restoredStatus, m_statusFilter))
        return false;
    recordFeedMutation();
    entry->job.setUserStatus(restoredStatus);
    entry->job.setStatusUpdatedAt(m_clock.now());
    // The list may have shrunk since: a job buffered at row 9 goes to row 6 when 6 rows remain.
    insertRow(std::min(entry->index, int(m_jobs.size())), entry->job);
    // The candidate may have stayed in the subset while its row was away; a second insertion would
    // list it twice.
    if (isBestMatchSubsetMode() && !std::any_of(m_bestMatchCandidates.begin(), m_bestMatchCandidates.end(),
                                                [jobId](const JobPosting &job) { return job.id() == jobId; }))
        m_bestMatchCandidates.insert(std::min(entry->index, int(m_bestMatchCandidates.size())), entry->job);
    raiseTotal();
    bumpJobsVersion();
    return true;
}

// Unlike restoreRemovedJob, this puts the row back with its buffered status and time untouched. If
// the removal was not committed yet, the row is still listed and dropping the entry is enough.
void JobFeedViewModel::revertRemoval(qint64 jobId)
{
    std::optional<BufferedRow> entry = takeBuffered(jobId);
    if (!entry || indexOfJob(jobId) || !JobFeedQueryPolicy::matches(entry->job.userStatus(), m_statusFilter))
        return;
    recordFeedMutation();
    insertRow(std::min(entry->index, int(m_jobs.size())), entry->job);
    if (isBestMatchSubsetMode() && !std::any_of(m_bestMatchCandidates.begin(), m_bestMatchCandidates.end(),
                                                [jobId](const JobPosting &job) { return job.id() == jobId; }))
        m_bestMatchCandidates.insert(std::min(entry->index, int(m_bestMatchCandidates.size())), entry->job);
    raiseTotal();
    bumpJobsVersion();
}

void JobFeedViewModel::revertInPlaceStatus(qint64 jobId, const QString &previousStatusRaw)
{
    const auto row = indexOfJob(jobId);
    if (!row)
        return;
    recordFeedMutation();
    // The earlier status comes as raw text and is mapped to its canonical value before it reaches
    // the row.
    const std::optional<JobUserStatus> status = JobStatusPolicy::canonical(std::optional<QString>(previousStatusRaw));
    setRowStatus(*row, status);
    synchronizeBestMatchCandidateStatus(jobId, status);
    bumpJobsVersion();
}

// --- changes made elsewhere ------------------------------------------------------------

bool JobFeedViewModel::handleExternalStatusChange(qint64 jobId, std::optional<JobUserStatus> newStatus,
                                                  std::optional<JobUserStatus> previousStatus,
                                                  bool previousStatusKnown, bool isOptimistic)
{
    const bool inList = indexOfJob(jobId).has_value();
    const bool candidate = isBestMatchSubsetMode()
        && std::any_of(m_bestMatchCandidates.begin(), m_bestMatchCandidates.end(),
                       [jobId](const JobPosting &job) { return job.id() == jobId; });
    // Without a known previous status the job is not assumed to have been here.
    const bool wasInFolder = previousStatusKnown && JobFeedQueryPolicy::matches(previousStatus, m_statusFilter);
    const bool belongs = JobFeedQueryPolicy::matches(newStatus, m_statusFilter);
    if (!inList && !candidate && !wasInFolder && !belongs)
        return false;
    if (isOptimistic)
        registerOptimisticMutation(jobId);
    if (isOptimistic && !belongs && (inList || wasInFolder))
        m_needsPostMutationRefresh = true;
    // A job that merely arrives is left out: if the buffer brings it back, restoreRemovedJob
    // records the mutation itself.
    if (inList || candidate || (wasInFolder && !belongs))
        recordFeedMutation();
    const bool synced = synchronizeBestMatchCandidateStatus(jobId, newStatus);
    if (const auto row = indexOfJob(jobId)) {
        if (belongs) {
            setRowStatus(*row, newStatus);
        } else {
            bufferRemovedJob(m_jobs.at(*row), *row);
            removeRow(*row);
            lowerTotal();
        }
        bumpJobsVersion();
        return false;
    }
    // The buffer is tried when no candidate took the new status. Either success means the arrival
    // needs no reload.
    if (belongs && (synced || restoreRemovedJob(jobId, newStatus)))
        return false;
    if (!belongs && !wasInFolder)
        return false;
    if (isOptimistic) {
        m_needsPostMutationRefresh = true;
        // Kept true once set, so a later departure cannot cancel the reload that an arriving job
        // depends on.
        m_owedReloadBringsJobIn = m_owedReloadBringsJobIn || belongs;
        return false;
    }
    return true;
}

// --- mutation bookkeeping ------------------------------------------------------------------

void JobFeedViewModel::recordFeedMutation()
{
    // Loads carry the value they started with; coordinateRevealIfCurrent drops a page when it
    // differs.
    ++m_mutationGeneration;
    m_scopedBestMatchCountTask.cancel();
    if (usesScopedBestMatchCount())
        oweReload();
}

void JobFeedViewModel::registerOptimisticMutation(qint64 jobId)
{
    // A job can have several changes in flight. The first access creates the entry at 0, so two
    // quick changes make 2 and need two settlements.
    ++m_pendingOptimisticMutationCounts[jobId];
}

void JobFeedViewModel::oweReload()
{
    // The flag comes first because the starter returns at once without it. With optimistic changes
    // pending, the debt simply waits for the last one to settle.
    m_needsPostMutationRefresh = true;
    startPostMutationRefreshIfNeeded();
}

QCoro::Task<bool> JobFeedViewModel::handleOptimisticMutationSettled(qint64 jobId)
{
    return settleIn(Self(this), jobId);
}

QCoro::Task<bool> JobFeedViewModel::settleIn(Self self, qint64 jobId)
{
    const auto entry = self->m_pendingOptimisticMutationCounts.find(jobId);
    // False tells the caller that this model had not registered a change for the job.
    if (entry == self->m_pendingOptimisticMutationCounts.end())
        co_return false;
    if (*entry >= 2) {
        --*entry;
        co_return true;
    }
    self->m_pendingOptimisticMutationCounts.erase(entry);
    // Other jobs still have changes in flight, and a reload now could bring back rows those
    // changes have already moved.
    if (!self->m_pendingOptimisticMutationCounts.isEmpty())
        co_return true;
    // The next page waits for the last change on its way (see loadMoreIn).
    emit self->pagingChanged();
    // A listener to the signal may have destroyed the model, so it is checked again.
    if (self && self->m_needsPostMutationRefresh) {
        self->startPostMutationRefreshIfNeeded();
        // The refresh may have finished at once, or been skipped, leaving no task to wait for.
        if (self->m_postMutationRefreshTask) {
            auto reload = self->m_postMutationRefreshTask->result();
            co_await reload;
        }
    }
    co_return true;
}

void JobFeedViewModel::startPostMutationRefreshIfNeeded()
{
    // One drain runs at a time; its loop picks up debts added while it works.
    if (!m_pendingOptimisticMutationCounts.isEmpty() || !m_needsPostMutationRefresh || m_postMutationRefreshTask)
        return;
    const quint64 generation = m_postMutationRefreshGeneration;
    m_postMutationRefreshToken = CancellationToken();
    const CancellationToken token = m_postMutationRefreshToken;
    const Self self(this);
    m_postMutationRefreshTask = SharedTask<bool>::start([self, generation, token] {
        return drainPostMutationRefreshes(self, generation, token);
    });
    // The drain can run to its end inside start, and its own reset then comes before this
    // assignment. A finished handle left here would make the guard above refuse later refreshes.
    if (m_postMutationRefreshTask->isFinished())
        m_postMutationRefreshTask.reset(); // ended before its handle was stored
}

QCoro::Task<bool> JobFeedViewModel::drainPostMutationRefreshes(Self self, quint64 generation,
                                                               CancellationToken token)
{
    while (self && !token.isCancelled() && generation == self->m_postMutationRefreshGeneration
           && self->m_pendingOptimisticMutationCounts.isEmpty() && self->m_needsPostMutationRefresh) {
        const bool bringsJobIn = self->m_owedReloadBringsJobIn;
        // Both flags are cleared before the load, so a change made during it sets them again and
        // earns another round.
        self->m_needsPostMutationRefresh = false;
        self->m_owedReloadBringsJobIn = false;
        // A reload brings back the first page alone: with later pages shown it would drop
        // them and throw the reader back to the top, so it is skipped while the rows already
        // follow every change (rows that left). A job that came in has no row to show it but
        // the reload's.
        if (self->m_currentPage > 0 && !bringsJobIn)
            break;
        auto load = self->loadJobs({.reset = true, .preserveCurrentSnapshot = true, .useCachedSnapshot = false});
        co_await load;
    }
    // After a generation change the stored task may belong to a newer refresh, so this one leaves
    // it alone.
    if (self && generation == self->m_postMutationRefreshGeneration) {
        self->m_postMutationRefreshTask.reset();
        // The loop may have stopped for a change still in flight or a debt added at its end; the
        // starter decides whether another drain is due now.
        self->startPostMutationRefreshIfNeeded();
    }
    co_return true;
}
