// The job-count machinery of SidebarViewModel: the throttled full load, one load per folder
// with in-load retries, stale answers dropped by generation, and the reveal of a folder's
// count together with its jobs.
#include "sidebar/SidebarViewModel.h"

#include "core/Clock.h"
#include "jobs/JobEndpoints.h"
#include "net/APIClient.h"

#include <QRandomGenerator>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// Built on first use and kept for membership tests. The two iterators come from separate calls, so
// countedJobFolders() has to hand out the same container each time.
const QSet<SidebarSection> &countedFolderSet()
{
    static const QSet<SidebarSection> set(SidebarSections::countedJobFolders().cbegin(),
                                          SidebarSections::countedJobFolders().cend());
    return set;
}

} // namespace

// Two seconds per attempt, capped at ten, plus the jitter: attempt 1 with 250 ms gives 2250 ms,
// and from attempt 5 on the base stays at 10000 ms.
std::chrono::milliseconds SidebarViewModel::inTaskCountRetryDelay(int attempt, int jitterMs)
{
    return std::chrono::milliseconds(std::min(2 * attempt, 10) * 1000 + jitterMs);
}

std::chrono::milliseconds SidebarViewModel::inTaskCountRetryDelay(int attempt)
{
    // The upper bound is exclusive, so the jitter is 0 to 500 ms; it keeps folders that failed
    // together from retrying in step.
    return inTaskCountRetryDelay(attempt, int(QRandomGenerator::global()->bounded(501)));
}

void SidebarViewModel::applyCount(std::optional<qint64> count, SidebarSection section)
{
    changeFolderCounts([&](InboxFolderCounts &counts) { counts.applyServerCount(count, section); });
}

QSet<SidebarSection> SidebarViewModel::settleExpiredMoves()
{
    QSet<SidebarSection> settled;
    changeFolderCounts([&](InboxFolderCounts &counts) { settled = counts.settleExpiredMoves(m_clock.monotonicSeconds()); });
    return settled;
}

// Folders the counts report as touched get a new generation, which makes a loader still waiting
// for an answer drop it. Nothing is fetched here: the caller starts the reload, or the next
// loadCounts does, since the throttle is cleared too.
void SidebarViewModel::invalidateJobCounts(const QSet<SidebarSection> &sections)
{
    QSet<SidebarSection> touched;
    changeFolderCounts([&](InboxFolderCounts &counts) { touched = counts.invalidate(sections); });
    for (SidebarSection folder : std::as_const(touched))
        advanceGeneration(folder);
    invalidateCountsThrottle();
}

void SidebarViewModel::invalidateCountsThrottle()
{
    m_lastCountsLoadedAt.reset();
}

QCoro::Task<> SidebarViewModel::loadCounts(bool force)
{
    return loadCountsIn(Self(this), force);
}

void SidebarViewModel::startLoadCounts(bool force)
{
    loadCountsIn(Self(this), force);
}

QCoro::Task<> SidebarViewModel::loadCountsIn(Self self, bool force)
{
    if (!self)
        co_return;
    if (force) {
        JobEndpoints::invalidateRoleSeekCountsCache(self->m_api);
    } else if (self->m_lastCountsLoadedAt) {
        // Measured on the monotonic clock from the end of the last full load, so a change of the
        // wall clock cannot stretch or shorten the interval. With no recorded time the load goes
        // ahead.
        const double since = self->m_clock.monotonicSeconds() - *self->m_lastCountsLoadedAt;
        if (since < double(minCountsReloadInterval.count()))
            co_return;
    }
    // The returned folders can be ignored here because all counted folders are requested just
    // below.
    self->settleExpiredMoves();
    // All three start before any is awaited.
    auto jobs = loadJobCounts(self, countedFolderSet());
    auto companies = loadCompanyCountsIn(self);
    auto notice = loadMigrationNotice(self);
    co_await jobs;
    co_await companies;
    co_await notice;
    // Stamped whether or not the requests succeeded, so a failed load throttles the next unforced
    // one as well.
    if (self)
        self->m_lastCountsLoadedAt = self->m_clock.monotonicSeconds();
}

// Sections are first mapped to their canonical folder, so several sections sharing one count cause
// a single load, and sections without a count drop out.
QCoro::Task<> SidebarViewModel::loadJobCounts(Self self, QSet<SidebarSection> sections)
{
    if (!self)
        co_return;
    QSet<SidebarSection> folders;
    for (SidebarSection section : std::as_const(sections)) {
        const SidebarSection folder = SidebarSections::canonicalCountSection(section);
        if (countedFolderSet().contains(folder))
            folders.insert(folder);
    }
    if (folders.isEmpty())
        co_return;
    QList<LoadTask> loads;
    for (SidebarSection folder : SidebarSections::countedJobFolders()) {
        if (folders.contains(folder))
            loads.append(self->scheduleJobCountReload(folder));
    }
    // The loaders were all started above and overlap, so awaiting them in turn takes about as long
    // as the slowest. A folder that was already loading contributes its running task.
    for (const LoadTask &load : std::as_const(loads)) {
        auto finished = load.result();
        co_await finished;
    }
    // Reached after failed loads too, but not when no counted folder was asked for.
    if (self)
        self->prefetchSecondaryFeedsIfNeeded();
}

QCoro::Task<> SidebarViewModel::recountNewJobsAfterPreferenceSave()
{
    invalidateJobCounts({SidebarSection::NewJobs});
    // While inactive the caller gets a task that is already finished. The invalidation stays
    // recorded, and reloadJobCountsWithoutExactValue picks it up later.
    if (m_jobCountRefreshInactive)
        return []() -> QCoro::Task<> { co_return; }();
    return reloadInvalidatedJobCounts();
}

QCoro::Task<> SidebarViewModel::reloadInvalidatedJobCounts()
{
    return loadJobCounts(Self(this), m_folderCounts.invalidatedSections());
}

// Keeps at most one loader per folder. Callers that arrive during a load share its task and get
// the result of the repeated fetch, not of the one in flight when they asked.
SidebarViewModel::LoadTask SidebarViewModel::scheduleJobCountReload(SidebarSection folder)
{
    cancelDeferredCountRetry(folder);
    m_jobCountRefreshPaused = false; // an explicit reload resumes refreshing
    advanceGeneration(folder);
    if (const auto running = m_jobCountLoadTasks.constFind(folder); running != m_jobCountLoadTasks.cend()) {
        // The running loader fetches again under the new generation.
        m_pendingJobCountReloads.insert(folder);
        return *running;
    }
    const Self self(this);
    LoadTask task = LoadTask::start([self, folder]() { return runJobCountLoader(self, folder); });
    // A load that ended without suspending has already done its bookkeeping.
    if (!task.isFinished())
        m_jobCountLoadTasks.insert(folder, task);
    return task;
}

// Loops until an answer is final: a fetch, a check that it is still wanted, the reveal, then
// applying it. The model may be destroyed during a suspension, so self is tested after each one
// before any member is touched. The exits that leave the model alive also take the folder out of
// m_jobCountLoadTasks; otherwise later reloads would wait on a finished task.
QCoro::Task<bool> SidebarViewModel::runJobCountLoader(Self self, SidebarSection folder)
{
    if (!self)
        co_return false;
    const auto status = SidebarSections::statusFilter(folder);
    if (!status) {
        self->m_jobCountLoadTasks.remove(folder);
        co_return false;
    }
    self->setRefreshing(folder, true);
    int retry = 0;
    int failures = 0;
    while (true) {
        if (self->m_jobCountRefreshPaused)
            co_return self->abandonJobCountLoad(folder);
        // The pending mark is cleared before the generation is read and the request sent, so a
        // reload asked for during the fetch sets it again and is noticed afterwards.
        self->m_pendingJobCountReloads.remove(folder);
        const quint64 generation = self->m_countGenerations.value(folder, 0);
        const auto revealID = self->countRevealRequest(folder);
        auto fetch = JobEndpoints::getSidebarCountSnapshot(self->m_api, *status);
        const auto reply = co_await fetch;
        if (!self)
            co_return false;
        const std::optional<JobsCountResponse> response = reply.ok() ? std::optional(reply.value()) : std::nullopt;
        // Counts consecutive failures; any reply that arrives, even one without a total, resets it
        // to zero.
        const int newFailures = response ? 0 : failures + 1;
        const bool succeeded = response && response->total.has_value();

        LoaderStep step = self->stepAfterFetch(folder, generation);
        if (step == LoaderStep::Go) {
            auto reveal = revealJobCount(self, revealID, generation, folder);
            const bool mayShow = co_await reveal;
            if (!self)
                co_return false;
            step = self->stepAfterReveal(folder, mayShow);
        }
        if (step == LoaderStep::Abandon)
            co_return self->abandonJobCountLoad(folder);
        // Taken over before the refetch branch, so a failure whose answer is discarded still
        // counts towards the limit.
        failures = newFailures;
        if (step == LoaderStep::FetchAgain)
            continue; // the answer is discarded

        self->applyLoaderResult(response, folder);
        // Failures 1 and 2 are retried, after about 2 and 4 seconds if no other wait came before,
        // and the third ends the load. A reply marked as refreshing is polled again without such a
        // limit, the pauses growing to about ten seconds.
        const bool retryFailure = !response && newFailures <= 2;
        const bool serverRecomputing = response && response->refreshing.value_or(false);
        if (!retryFailure && !serverRecomputing) {
            self->setRefreshing(folder, false);
            self->finishJobCountLoad(folder, succeeded);
            co_return succeeded;
        }
        const int nextRetry = retry + 1;
        auto pause = self->m_clock.sleep(inTaskCountRetryDelay(nextRetry), self->m_lifetime);
        co_await pause;
        if (!self)
            co_return false;
        if (self->m_jobCountRefreshPaused)
            co_return self->abandonJobCountLoad(folder);
        retry = nextRetry;
    }
}

std::optional<ResourceRevealRequestID> SidebarViewModel::countRevealRequest(SidebarSection folder) const
{
    const auto found = m_countRevealRequestIDs.constFind(folder);
    if (found == m_countRevealRequestIDs.cend())
        return std::nullopt;
    return *found;
}

SidebarViewModel::LoaderStep SidebarViewModel::stepAfterFetch(SidebarSection folder, quint64 generation) const
{
    if (m_jobCountRefreshPaused)
        return LoaderStep::Abandon;
    // Must come before the generation test. The reload that set this mark also advanced the
    // generation, so testing that first would abandon the loader and leave the new request
    // unanswered.
    if (m_pendingJobCountReloads.contains(folder))
        return LoaderStep::FetchAgain;
    // Overtaken by a triage change, an invalidation or a newer request: dropped.
    const auto current = m_countGenerations.constFind(folder);
    if (current == m_countGenerations.cend() || *current != generation)
        return LoaderStep::Abandon;
    return LoaderStep::Go;
}

SidebarViewModel::LoaderStep SidebarViewModel::stepAfterReveal(SidebarSection folder, bool mayShow) const
{
    // A pending reload also makes mayShow false, since it moved the generation on, so it is looked
    // at first to fetch again instead of giving up. A pause without a pending reload does not
    // discard the answer here.
    if (m_pendingJobCountReloads.contains(folder))
        return m_jobCountRefreshPaused ? LoaderStep::Abandon : LoaderStep::FetchAgain;
    return mayShow ? LoaderStep::Go : LoaderStep::Abandon;
}

bool SidebarViewModel::abandonJobCountLoad(SidebarSection folder)
{
    m_jobCountLoadTasks.remove(folder);
    setRefreshing(folder, false);
    return false;
}

void SidebarViewModel::applyLoaderResult(const std::optional<JobsCountResponse> &response, SidebarSection folder)
{
    // Kept per folder for retryJobCountIn, which reads it once its load has ended. A reply without
    // a total counts as a failure.
    m_lastJobCountLoadSucceeded.insert(folder, response && response->total.has_value());
    // A move never answered stops holding back server counts after its bounded age; its
    // other folder is fetched again so that it, too, returns to the server's number.
    const QSet<SidebarSection> settled = settleExpiredMoves();
    // Applied after the expired moves are settled, so they no longer hold this number back. A
    // failed load passes nullopt through the same path.
    applyCount(response ? response->total : std::nullopt, folder);
    for (SidebarSection other : settled) {
        // The folder itself is excluded by name because a loader that has not suspended yet is not
        // in the task map. Folders with a running loader get their number from that.
        if (other != folder && !m_jobCountLoadTasks.contains(other))
            scheduleJobCountReload(other);
    }
    if (!response)
        return;
    // On failure the function has already returned, so both marks survive and the folder is still
    // chosen for reload when refreshing resumes.
    m_interruptedCountSections.remove(folder);
    if (response->refreshing.value_or(false))
        m_serverRefreshPendingSections.insert(folder);
    else
        m_serverRefreshPendingSections.remove(folder);
}

// Waits for the reveal, if one is configured, then reports whether the generation is still the one
// the answer was fetched under. A move or invalidation during the wait therefore keeps the old
// number from being shown.
QCoro::Task<bool> SidebarViewModel::revealJobCount(Self self, std::optional<ResourceRevealRequestID> requestID,
                                                   quint64 generation, SidebarSection folder)
{
    if (requestID && self) {
        auto arrival = self->m_arriveAtCountReveal(*requestID);
        co_await arrival;
    }
    if (!self)
        co_return false;
    const auto current = self->m_countGenerations.constFind(folder);
    co_return current != self->m_countGenerations.cend() && *current == generation;
}

void SidebarViewModel::configureCountReveal(ResourceRevealRequestID requestID, SidebarSection section)
{
    const SidebarSection folder = SidebarSections::canonicalCountSection(section);
    const auto state = m_folderCounts.state(folder);
    if (!state || !m_folderCounts.states().contains(folder))
        return;
    m_countRevealRequestIDs.insert(folder, requestID);
    if (state->kind == SidebarCountState::Kind::Loading)
        return; // the folder's loader announces the count when its answer is ready
    // The generation is captured now and compared when the queued call runs. Passing this as
    // context makes Qt drop the call if the model is destroyed first.
    const quint64 generation = m_countGenerations.value(folder, 0);
    // Like a task started now: it looks again once the caller's own changes are done.
    QMetaObject::invokeMethod(
        this, [self = Self(this), requestID, folder, generation] { announceKnownCount(self, requestID, folder, generation); },
        Qt::QueuedConnection);
}

QCoro::Task<> SidebarViewModel::announceKnownCount(Self self, ResourceRevealRequestID requestID, SidebarSection folder,
                                                   quint64 generation)
{
    if (!self)
        co_return;
    if (self->m_countGenerations.value(folder, 0) != generation)
        co_return;
    // value() returns a default ID for a missing folder, which could equal requestID, so
    // contains() is needed too. A later configureCountReveal for the folder replaces the ID and
    // silences this call.
    if (!(self->m_countRevealRequestIDs.value(folder) == requestID) || !self->m_countRevealRequestIDs.contains(folder))
        co_return;
    const auto state = self->m_folderCounts.state(folder);
    if (!state || state->kind == SidebarCountState::Kind::Loading)
        co_return;
    auto arrival = self->m_arriveAtCountReveal(requestID);
    co_await arrival;
}
