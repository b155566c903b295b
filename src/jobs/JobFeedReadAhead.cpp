#include "jobs/JobFeedReadAhead.h"

#include "core/SharedTask.h"
#include "jobs/JobCaches.h"
#include "jobs/JobEndpoints.h"
#include "net/APIClient.h"

#include <QPointer>

#include <optional>
#include <utility>

namespace {

using Answer = JobFeedReadAhead::Answer;

// A read ahead and what it was sent under: its query as sent, the sign-in, and the feed
// cache's generation (raised by every clearing: a triage, a sign-out).
struct HeldRead
{
    quint64 serial = 0;
    QString endpoint;
    APIClient::Generation session;
    quint64 feedCacheGeneration = 0;
    // The cache clock's time of the answer; none while it is on its way.
    std::optional<double> landedAt;
    std::optional<SharedTask<Answer>> answer;
};

// The one read a client holds ahead of its list.
struct FeedReadAheadSlot
{
    std::optional<HeldRead> held;
    quint64 lastSerial = 0;
};

quint64 feedCacheGeneration(APIClient &api)
{
    return api.withCache([](CacheStorage &cache) { return cache.of<JobCaches>().jobsFeedCache.generation(); });
}

// Whether the held answer still stands for `endpoint` in the client as it is now.
bool stillStands(APIClient &api, const HeldRead &read, const QString &endpoint)
{
    if (read.endpoint != endpoint || !(read.session == api.currentGeneration())
        || read.feedCacheGeneration != feedCacheGeneration(api))
        return false;
    return !read.landedAt || api.cacheNow() - *read.landedAt < CacheStorage::jobsFeedCacheTTL;
}

QCoro::Task<Answer> readAhead(QPointer<APIClient> api, JobFeedFilters filters, quint64 serial)
{
    auto request = JobEndpoints::getJobs(*api, filters, true, false);
    Answer answer = co_await request;
    if (api) {
        std::optional<HeldRead> &held = api->attachment<FeedReadAheadSlot>().held;
        if (held && held->serial == serial)
            held->landedAt = api->cacheNow();
    }
    co_return answer;
}

} // namespace

void JobFeedReadAhead::start(APIClient &api, const JobFeedFilters &filters)
{
    FeedReadAheadSlot &slot = api.attachment<FeedReadAheadSlot>();
    const QString endpoint = JobEndpoints::jobsEndpoint(filters);
    if (slot.held && stillStands(api, *slot.held, endpoint))
        return;
    // Held before it is sent: an answer that comes at once still finds its entry.
    const quint64 serial = ++slot.lastSerial;
    slot.held = HeldRead{serial, endpoint, api.currentGeneration(), feedCacheGeneration(api), std::nullopt, std::nullopt};
    SharedTask<Answer> answer = SharedTask<Answer>::start(
        [client = QPointer<APIClient>(&api), filters, serial] { return readAhead(client, filters, serial); });
    if (slot.held && slot.held->serial == serial)
        slot.held->answer = std::move(answer);
}

QCoro::Task<Answer> JobFeedReadAhead::getJobs(APIClient &api, JobFeedFilters filters)
{
    std::optional<HeldRead> held = std::exchange(api.attachment<FeedReadAheadSlot>().held, std::nullopt);
    if (held && held->answer && stillStands(api, *held, JobEndpoints::jobsEndpoint(filters))) {
        auto answer = held->answer->result();
        co_return co_await answer;
    }
    auto request = JobEndpoints::getJobs(api, filters, true, false);
    co_return co_await request;
}

bool JobFeedReadAhead::isHeld(APIClient &api)
{
    return api.attachment<FeedReadAheadSlot>().held.has_value();
}
