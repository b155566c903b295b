// The end of a folder's count load, the slow background retries of folders left
// unavailable, the pause while the window is inactive, and the user's retry of one folder.
#include "sidebar/SidebarViewModel.h"

#include "analytics/AnalyticsService.h"
#include "analytics/InboxReliabilityOutcome.h"
#include "analytics/InboxReliabilitySurface.h"
#include "core/Clock.h"
#include "jobs/JobEndpoints.h"
#include "net/APIClient.h"

#include <QRandomGenerator>

// The first retry waits 15 seconds and later ones 30, plus jitter: attempt 0 with 1.5 gives 16500
// ms, attempt 3 with 1.5 gives 31500 ms.
std::chrono::milliseconds SidebarViewModel::deferredCountRetryDelay(int attempt, double jitterSeconds)
{
    const double seconds = (attempt == 0 ? 15.0 : 30.0) + jitterSeconds;
    return std::chrono::milliseconds(qint64(seconds * 1000.0));
}

std::chrono::milliseconds SidebarViewModel::deferredCountRetryDelay(int attempt)
{
    // 0 to 3 seconds, both ends included, in whole milliseconds.
    return deferredCountRetryDelay(attempt, QRandomGenerator::global()->bounded(3001) / 1000.0);
}

QSet<SidebarSection> SidebarViewModel::deferredCountRetrySections() const
{
    QSet<SidebarSection> out;
    for (auto it = m_deferredCountRetryTasks.cbegin(); it != m_deferredCountRetryTasks.cend(); ++it)
        out.insert(it.key());
    return out;
}

// Cancelling comes before erasing because the sleeping coroutine holds its own copy of the token;
// removing the entry alone would let it wake and reload.
void SidebarViewModel::cancelDeferredCountRetry(SidebarSection folder)
{
    const auto found = m_deferredCountRetryTasks.find(folder);
    if (found == m_deferredCountRetryTasks.end())
        return;
    found->cancel();
    m_deferredCountRetryTasks.erase(found);
}

// Ends a load that ran to a final answer; abandoned loads go through abandonJobCountLoad and
// schedule no retry. Success forgets the attempt count, so a later failure starts again at the
// short delay.
void SidebarViewModel::finishJobCountLoad(SidebarSection folder, bool succeeded)
{
    m_jobCountLoadTasks.remove(folder);
    cancelDeferredCountRetry(folder);
    if (succeeded) {
        m_deferredCountRetryAttempts.remove(folder);
        return;
    }
    if (m_jobCountRefreshPaused || m_jobCountRefreshInactive)
        return;
    // A folder that still shows an earlier number waits for the next reload instead.
    const auto state = countState(folder);
    if (state && state->kind == SidebarCountState::Kind::Unavailable)
        scheduleDeferredCountRetry(folder);
}

void SidebarViewModel::scheduleDeferredCountRetry(SidebarSection folder)
{
    if (!m_schedulesBackgroundCountRetries)
        return;
    // Replaces a waiting retry, so a folder has at most one entry in the map.
    cancelDeferredCountRetry(folder);
    // The old value picks the delay and the incremented one is stored: the first call uses attempt
    // 0, the next attempt 1. The number of attempts has no upper limit.
    const int attempt = m_deferredCountRetryAttempts.value(folder, 0);
    m_deferredCountRetryAttempts.insert(folder, attempt + 1);
    const auto delay = deferredCountRetryDelay(attempt);
    CancellationToken token;
    m_deferredCountRetryTasks.insert(folder, token);
    runDeferredCountRetry(Self(this), folder, delay, token);
}

QCoro::Task<> SidebarViewModel::runDeferredCountRetry(Self self, SidebarSection folder, std::chrono::milliseconds delay,
                                                      CancellationToken token)
{
    if (!self)
        co_return;
    auto pause = self->m_clock.sleep(delay, token);
    co_await pause;
    // The token is the coroutine's own copy and can be read even if the model is gone; self is
    // tested before any member is used.
    if (token.isCancelled() || !self)
        co_return;
    if (self->m_jobCountRefreshPaused || self->m_jobCountRefreshInactive)
        co_return;
    const auto state = self->countState(folder);
    // Another load may have brought a number during the wait, in which case there is nothing left
    // to retry.
    if (!state || state->kind != SidebarCountState::Kind::Unavailable)
        co_return;
    // Takes its own entry out first, so the cancel inside scheduleJobCountReload does not hit this
    // retry. If the reload fails too, finishJobCountLoad schedules the next one.
    self->m_deferredCountRetryTasks.remove(folder);
    self->scheduleJobCountReload(folder);
}

// Running loaders are not cancelled: they see the paused flag at their next check and abandon the
// load. Their folders are noted first, because an abandoned load removes itself from the task map
// and would leave no trace.
void SidebarViewModel::stopJobCountRefreshes()
{
    for (auto it = m_jobCountLoadTasks.cbegin(); it != m_jobCountLoadTasks.cend(); ++it)
        m_interruptedCountSections.insert(it.key());
    // The two flags end differently. Any explicit reload lifts the pause, while inactivity lasts
    // until resumeJobCountRefreshes and keeps slow retries from starting in between.
    m_jobCountRefreshPaused = true;
    m_jobCountRefreshInactive = true;
    if (!m_refreshingJobCounts.isEmpty()) {
        m_refreshingJobCounts.clear();
        emit refreshingJobCountsChanged();
    }
    for (const CancellationToken &retry : std::as_const(m_deferredCountRetryTasks))
        retry.cancel();
    m_deferredCountRetryTasks.clear();
    m_deferredCountRetryAttempts.clear();
}

// Starts nothing and leaves the pause in place; reloadJobCountsWithoutExactValue, which does
// nothing while inactive, has to be called afterwards.
void SidebarViewModel::resumeJobCountRefreshes()
{
    m_jobCountRefreshInactive = false;
}

QCoro::Task<> SidebarViewModel::reloadJobCountsWithoutExactValue()
{
    return reloadWithoutExactValueIn(Self(this));
}

QCoro::Task<> SidebarViewModel::reloadWithoutExactValueIn(Self self)
{
    if (!self || self->m_jobCountRefreshInactive)
        co_return;
    // Lifted before the folders are examined, so a loader still waiting for its answer carries on
    // instead of abandoning it; such folders are skipped below.
    self->m_jobCountRefreshPaused = false;
    // Loads that kept running while the window was inactive show their indicator again.
    for (auto it = self->m_jobCountLoadTasks.cbegin(); it != self->m_jobCountLoadTasks.cend(); ++it)
        self->setRefreshing(it.key(), true);
    QSet<SidebarSection> reload;
    for (SidebarSection folder : SidebarSections::countedJobFolders()) {
        if (self->m_jobCountLoadTasks.contains(folder))
            continue;
        const auto state = self->countState(folder);
        // A folder that has no number yet is fetched at once.
        if (!state || state->kind == SidebarCountState::Kind::Loading) {
            reload.insert(folder);
        } else if (state->kind == SidebarCountState::Kind::Unavailable) {
            // An unavailable folder goes back to the slow retry rather than joining the immediate
            // reload. The attempts were cleared on stopping, so it normally waits 15 to 18
            // seconds.
            self->scheduleDeferredCountRetry(folder);
        } else if (self->m_folderCounts.invalidatedSections().contains(folder)
                   || self->m_serverRefreshPendingSections.contains(folder)
                   || self->m_interruptedCountSections.contains(folder)) {
            // A folder showing a number is fetched only if that number is in doubt: invalidated,
            // still being recomputed by the server, or cut off by the stop.
            reload.insert(folder);
        }
    }
    if (reload.isEmpty())
        co_return;
    auto load = loadJobCounts(self, reload);
    co_await load;
}

QCoro::Task<> SidebarViewModel::retryJobCount(SidebarSection section)
{
    return retryJobCountIn(Self(this), section);
}

QCoro::Task<> SidebarViewModel::retryJobCountIn(Self self, SidebarSection section)
{
    if (!self)
        co_return;
    const SidebarSection folder = SidebarSections::canonicalCountSection(section);
    self->invalidateJobCounts({folder});
    JobEndpoints::invalidateRoleSeekCountsCacheEntry(self->m_api, QString());
    const auto known = self->m_countGenerations.constFind(folder);
    // Scheduling the load advances the generation by one, so this is the value if nothing else
    // intervenes. With 7 after the invalidation, 8 is expected; a move during the load makes it 9
    // and the outcome stays StaleDropped.
    const quint64 expected = known != self->m_countGenerations.cend() ? *known + 1 : 1;
    auto load = loadJobCounts(self, {folder});
    co_await load;
    if (!self)
        co_return;
    InboxReliabilityOutcome outcome = InboxReliabilityOutcome::StaleDropped;
    const auto current = self->m_countGenerations.constFind(folder);
    // With no recorded result, the retry is reported as failed.
    if (current != self->m_countGenerations.cend() && *current == expected)
        outcome = self->lastJobCountLoadSucceeded(folder).value_or(false) ? InboxReliabilityOutcome::Succeeded
                                                                         : InboxReliabilityOutcome::Failed;
    self->m_analytics.track(QStringLiteral("inbox_reliability_outcome"),
                            {{QStringLiteral("outcome"), InboxReliabilityOutcomes::rawValue(outcome)},
                             {QStringLiteral("surface"),
                              InboxReliabilitySurfaces::rawValue(InboxReliabilitySurface::SidebarCountRetry)}});
}
