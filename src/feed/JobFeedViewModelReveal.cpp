/*
 * Keeps the selected folder's count beside its rows and acts when the two disagree. A count
 * arrives as a sidebar state or a plain number, and both routes end in
 * applyExactSelectedFolderCount, which also renews the right to one retry. reconcileIn uses that
 * right when a loaded workflow folder is empty although its exact count is positive.
 * coordinateRevealIfCurrent holds a finished page at the reveal gate and tells its caller whether
 * the page may still be shown. Both coroutines compare generation numbers taken earlier, because
 * the model can change or be destroyed while they wait.
 */
#include "feed/JobFeedViewModel.h"

// The sidebar's count of the selected folder, the reveal of a page together with that
// count, and the single retry when a workflow folder counts jobs but lists none.

void JobFeedViewModel::configureReveal(std::optional<ResourceRevealRequestID> requestID)
{
    m_revealRequestID = requestID;
}

void JobFeedViewModel::setSelectedFolderCountState(std::optional<SidebarCountState> state)
{
    m_selectedFolderCountState = state;
    if (!state || state->kind == SidebarCountState::Kind::Unavailable)
        applyExactSelectedFolderCount(std::nullopt);
    else if (state->isExact())
        applyExactSelectedFolderCount(std::max<qint64>(state->value, 0));
    // Loading: the last exact count stays in force while the sidebar reloads.
}

void JobFeedViewModel::setExactSelectedFolderCount(std::optional<qint64> count)
{
    // A negative count is taken as 0, while a missing one stays missing: -3 becomes exact 0,
    // nullopt clears the state.
    const std::optional<qint64> clamped = count ? std::optional<qint64>(std::max<qint64>(*count, 0)) : std::nullopt;
    m_selectedFolderCountState = clamped ? std::optional(SidebarCountState::exact(*clamped)) : std::nullopt;
    applyExactSelectedFolderCount(clamped);
}

void JobFeedViewModel::applyExactSelectedFolderCount(std::optional<qint64> count)
{
    const bool changed = count != m_exactSelectedFolderCount;
    if (changed) {
        // The retry is granted per count value, so the same count sent again does not start a
        // second reload.
        m_hasAttemptedEmptyReconciliation = false;
        // The reconciliation message rests on a positive count; once that is zero or unknown the
        // message has no ground. Other errors stay.
        if ((!count || *count == 0) && m_errorMessage == reconciliationMessage())
            setErrorMessage(std::nullopt);
    }
    m_exactSelectedFolderCount = count;
    if (isBestMatchSubsetMode() && !m_bestMatchCandidates.isEmpty()) {
        applyBestMatchCandidates();
        // Candidates are cut again even for an unchanged count, but the version moves here only
        // when the count did.
        if (changed)
            bumpJobsVersion();
    }
}

bool JobFeedViewModel::reconciliationHolds(JobStatusFilter filter, std::optional<qint64> count) const
{
    // Checked after the retry, when the user may have changed folder, the sidebar may have sent
    // another count, or rows or another error may have arrived.
    return m_statusFilter == filter && m_exactSelectedFolderCount == count && m_hasLoadedSuccessfully
        && m_jobs.isEmpty() && !m_errorMessage;
}

QCoro::Task<> JobFeedViewModel::reconcileExactFolderCountIfNeeded()
{
    return reconcileIn(Self(this));
}

QCoro::Task<> JobFeedViewModel::reconcileIn(Self self)
{
    // A search or the favorites filter can rightly empty a folder with a positive count, so the
    // comparison is made without them and with an exact count.
    if (self->m_isReconcilingEmptyPage || !self->isWorkflowFolder() || !self->m_searchText.trimmed().isEmpty()
        || self->m_favoriteCompaniesOnly || !self->m_selectedFolderCountState
        || !self->m_selectedFolderCountState->isExact() || self->m_exactSelectedFolderCount.value_or(0) < 1
        || !self->m_hasLoadedSuccessfully || !self->m_jobs.isEmpty() || self->m_errorMessage)
        co_return;
    const JobStatusFilter filter = self->m_statusFilter;
    const std::optional<qint64> count = self->m_exactSelectedFolderCount;
    const quint64 generation = self->m_loadGeneration;
    // Once the retry is spent, a later call skips the reload and goes straight to the final check
    // and the message.
    if (!self->m_hasAttemptedEmptyReconciliation) {
        self->m_hasAttemptedEmptyReconciliation = true;
        // The retry can change the jobs version, and listeners to that signal may call back in
        // here; the flag turns them away until it ends.
        self->m_isReconcilingEmptyPage = true;
        auto retry = self->loadJobs({.reset = true, .coordinateReveal = false, .isReconciliationRetry = true});
        co_await retry;
        if (!self)
            co_return;
        self->m_isReconcilingEmptyPage = false;
        // The retry itself accounts for one step: from generation 7 it should end at 8. At 9
        // another load has begun, and the verdict is no longer this call's to give.
        if (self->m_loadGeneration != generation + 1)
            co_return;
    }
    if (!self->reconciliationHolds(filter, count))
        co_return;
    self->setErrorMessage(reconciliationMessage());
    self->trackReliabilityOutcome(InboxReliabilityOutcome::Failed, InboxReliabilitySurface::FolderReconciliation);
}

QCoro::Task<bool> JobFeedViewModel::coordinateRevealIfCurrent(Self self,
                                                              std::optional<ResourceRevealRequestID> requestID,
                                                              quint64 generation, quint64 mutationGeneration)
{
    // A newer load replaces this page, so dropping it owes nothing. A row change has no such
    // successor, hence the reload owed in the next case.
    if (self->m_loadGeneration != generation) {
        self->trackReliabilityOutcome(InboxReliabilityOutcome::StaleDropped, InboxReliabilitySurface::JobsReset);
        co_return false;
    }
    if (self->m_mutationGeneration != mutationGeneration) {
        self->trackReliabilityOutcome(InboxReliabilityOutcome::StaleDropped, InboxReliabilitySurface::JobsMutation);
        self->oweReload();
        co_return false;
    }
    if (requestID) {
        auto gate = self->m_arriveAtReveal(*requestID, ResourceRevealKind::Jobs);
        co_await gate;
        if (!self)
            co_return false;
    }
    // The gate may have held this coroutine for a while, so both generations are compared again. A
    // load overtaken here is counted under the reveal surface instead of the reset one.
    if (self->m_loadGeneration != generation) {
        self->trackReliabilityOutcome(InboxReliabilityOutcome::StaleDropped, InboxReliabilitySurface::JobsReveal);
        co_return false;
    }
    if (self->m_mutationGeneration != mutationGeneration) {
        self->trackReliabilityOutcome(InboxReliabilityOutcome::StaleDropped, InboxReliabilitySurface::JobsMutation);
        self->oweReload();
        co_return false;
    }
    co_return true;
}
