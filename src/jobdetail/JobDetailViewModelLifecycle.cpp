// The lifecycle of a saved job: whether its listing is still live and its timeline, from a
// small cache with a 300-second freshness window or the tracker's timeline endpoint.
#include "jobdetail/JobDetailViewModel.h"

#include "core/Clock.h"
#include "tracker/JobLifecyclePolicy.h"
#include "tracker/TrackerEndpoints.h"

#include <algorithm>

// Sets the state and emits the signal only on a real change, so callers can pass a state again
// without waking the view.
void JobDetailViewModel::setLifecycleState(JobLifecycleLoadState state)
{
    if (m_lifecycleState == state)
        return;
    m_lifecycleState = std::move(state);
    emit lifecycleStateChanged();
}

// Shows the best state at hand first, then decides whether a fetch is needed. A status the policy
// excludes ends the running fetch and drops the job's cache entry.
void JobDetailViewModel::prepareLifecycle(const JobPosting &job, bool forceRefresh)
{
    if (!JobLifecyclePolicy::shouldFetchLifecycle(job.userStatus())) {
        clearLifecycleState(job.id());
        return;
    }
    auto entry = m_lifecycleCache.find(job.id());
    // An entry fetched under another status no longer describes the job.
    if (entry != m_lifecycleCache.end() && entry->userStatus != job.userStatus()) {
        m_lifecycleCache.erase(entry);
        entry = m_lifecycleCache.end();
    }
    if (entry == m_lifecycleCache.end()) {
        setLifecycleState(JobLifecycleLoadState::loading(std::nullopt));
    } else {
        const JobLifecycle cached = entry->lifecycle;
        // Even an expired entry is shown before the refresh, and loading(cached) carries it on, so
        // the view is not emptied while waiting.
        setLifecycleState(JobLifecycleLoadState::loaded(cached));
        // The bound is strict: with 300 seconds, an entry stored at 12:00:00 is fresh at 12:04:59
        // and due again at 12:05:00.
        const bool fresh = now() < entry->timestamp.addSecs(lifecycleCacheTTL.count());
        if (!forceRefresh && fresh)
            return;
        setLifecycleState(JobLifecycleLoadState::loading(cached));
    }
    const LifecycleFetchContext context{job.id(), job.userStatus()};
    // A running fetch for the same job and status is left to finish. A forced refresh always
    // starts another.
    if (!forceRefresh && m_lifecycleFetchContext == context && m_lifecycleTask.isActive())
        return;
    startLifecycleFetch(context);
}

void JobDetailViewModel::clearLifecycleState(std::optional<qint64> removeCacheForJobId)
{
    // Cancelling the task and raising the generation both shut out a late reply, which could
    // otherwise overwrite the idle state set below.
    m_lifecycleTask.cancel();
    m_lifecycleFetchContext.reset();
    ++m_lifecycleFetchGeneration;
    setLifecycleState(JobLifecycleLoadState::idle());
    if (removeCacheForJobId)
        m_lifecycleCache.remove(*removeCacheForJobId);
}

void JobDetailViewModel::startLifecycleFetch(LifecycleFetchContext context)
{
    m_lifecycleFetchContext = context;
    // Each fetch carries its own number, so a reply can tell whether a later start or a clear has
    // overtaken it.
    const qint64 generation = ++m_lifecycleFetchGeneration;
    m_lifecycleTask.start([this, context, generation](CancellationToken token) {
        return fetchLifecycle(context, generation, token);
    });
}

QCoro::Task<> JobDetailViewModel::fetchLifecycle(LifecycleFetchContext context, qint64 generation,
                                                 CancellationToken token)
{
    // The view model can be destroyed while the request is awaited, so self is checked before any
    // member is touched.
    QPointer<JobDetailViewModel> self(this);
    auto request = TrackerEndpoints::getTrackerTimeline(api(), context.jobId);
    const Result<TrackerTimelineResponse, APIError> result = co_await request;
    if (!self || token.isCancelled())
        co_return;
    if (shouldCommitLifecycleResponse(context, generation)) {
        if (result.ok() && result.value().success) {
            const JobLifecycle lifecycle(result.value());
            storeLifecycle(lifecycle, context.jobId, context.userStatus);
            setLifecycleState(JobLifecycleLoadState::loaded(lifecycle));
        } else {
            // A failed check keeps what is cached on screen.
            setLifecycleState(JobLifecycleLoadState::failed(cachedLifecycle(context.jobId)));
        }
    }
    // Runs even when the reply was not committed because the job or its status changed. If
    // generation 4 ends after 5 has started, it leaves the context of 5 alone.
    if (m_lifecycleFetchGeneration == generation) {
        m_lifecycleTask.cancel();
        m_lifecycleFetchContext.reset();
    }
}

// The generation catches a newer fetch or a clear; the id and status catch a job that changed
// without either.
bool JobDetailViewModel::shouldCommitLifecycleResponse(const LifecycleFetchContext &context, qint64 generation) const
{
    return m_lifecycleFetchGeneration == generation && m_job && m_job->id() == context.jobId
        && m_job->userStatus() == context.userStatus;
}

// Ignores the entry's age, so a failed refresh can still show an expired timeline.
std::optional<JobLifecycle> JobDetailViewModel::cachedLifecycle(qint64 jobId) const
{
    const auto entry = m_lifecycleCache.constFind(jobId);
    if (entry == m_lifecycleCache.constEnd())
        return std::nullopt;
    return entry->lifecycle;
}

void JobDetailViewModel::storeLifecycle(const JobLifecycle &lifecycle, qint64 jobId,
                                        std::optional<JobUserStatus> userStatus)
{
    // The status is stored with the timeline because prepareLifecycle discards an entry whose
    // status differs from the job's.
    m_lifecycleCache.insert(jobId, CachedLifecycle{lifecycle, userStatus, now()});
    trimOldest(m_lifecycleCache, lifecycleCacheLimit);
}
