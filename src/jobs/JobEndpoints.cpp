/*
 * Carries out the job requests over a shared client and keeps the replies in its caches. A cached
 * read takes the cache generation, looks for a fresh entry, asks the server when there is none,
 * and stores a good reply under the generation it took before asking. Status changes and notice
 * acknowledgements go the other way and drop cached data once the server has answered. Sidebar
 * counts go through a chain of fallbacks that ends in the inbox counts. Coroutines that touch the
 * client after an await hold it through a QPointer, since it may be destroyed meanwhile.
 */
#include "jobs/JobEndpoints.h"

#include "jobs/JobCaches.h"
#include "jobs/JobDetailArrivals.h"
#include "net/BasicResponse.h"
#include "jobs/JobStatusResponse.h"
#include "jobs/JobsCountResponse.h"
#include "jobs/FeedQueryBuilder.h"
#include "core/Clock.h"
#include "core/UrlBuilder.h"
#include "jobs/JobCaches.h"

namespace JobEndpoints {

// The job feed, folder counts and job details: reads with their caches, and the warm-up
// of details.

QString jobsEndpoint(const JobFeedFilters &filters)
{
    return QStringLiteral("/api/roleseek/jobs?") + FeedQueryBuilder::jobsQueryItems(filters).join(u'&');
}

// Answers from the feed cache when it holds a fresh page for these filters, and asks the server
// otherwise. A forced refresh skips the lookup, but its reply is still stored for later readers.
QCoro::Task<Result<JobsResponse, APIError>> getJobs(APIClient &api, JobFeedFilters filters, bool forceRefresh,
                                                               bool isPrefetch)
{
    Q_UNUSED(isPrefetch); // marks the sidebar's background reads; it changes nothing here
    const QString key = FeedQueryBuilder::jobsFeedCacheKey(filters);
    // Comes before the cache is touched, so that the generation and the lookup both see the
    // storage as this call leaves it.
    api.reconcileCachedAuthWithSharedState();
    const double now = api.cacheNow();
    quint64 generation = 0;
    std::optional<JobsResponse> fresh;
    api.withCache([&](CacheStorage &cache) {
        // Taken even on a forced refresh, because the store below needs it: a page requested
        // before the cache was cleared can then be told from one requested afterwards.
        generation = cache.of<JobCaches>().jobsFeedCache.generation();
        if (!forceRefresh)
            fresh = cache.of<JobCaches>().jobsFeedCache.fresh(key, now);
    });
    if (fresh)
        co_return *fresh;

    // Becomes null if the client is destroyed during the await; the reply is then returned without
    // being stored.
    QPointer<APIClient> self(&api);
    auto replyTask = api.makeRequest<JobsResponse>(jobsEndpoint(filters));
    auto reply = co_await replyTask;
    // A page the server marked as failed is handed on but never served again from the cache.
    if (self && reply.ok() && reply.value().success != false) {
        // Read again after the await, so that the page's age counts from its arrival and not from
        // the request.
        const double storedAt = self->cacheNow();
        self->withCache([&](CacheStorage &cache) { cache.of<JobCaches>().jobsFeedCache.store(key, reply.value(), storedAt, generation); });
    }
    co_return reply;
}

// Shares getJobs' key and freshness test but sends no request, so a missing or expired page gives
// nothing.
std::optional<JobsResponse> getCachedJobsSnapshot(APIClient &api, const JobFeedFilters &filters)
{
    const QString key = FeedQueryBuilder::jobsFeedCacheKey(filters);
    api.reconcileCachedAuthWithSharedState();
    const double now = api.cacheNow();
    return api.withCache([&](CacheStorage &cache) { return cache.of<JobCaches>().jobsFeedCache.fresh(key, now); });
}

// Counts the jobs in one folder. A folder without a count endpoint fails here before a request is
// sent.
QCoro::Task<Result<qint64, APIError>> getJobsCount(APIClient &api, JobStatusFilter status, JobFeedFilters filters)
{
    const auto endpoint = FeedQueryBuilder::jobsCountEndpoint(status, std::move(filters));
    if (!endpoint.ok())
        co_return endpoint.error();
    auto replyTask = api.makeRequest<JobsCountResponse>(endpoint.value());
    const auto reply = co_await replyTask;
    if (!reply.ok())
        co_return reply.error();
    // A reply without a total is an error and not a zero, so an unknown count is not shown as an
    // empty folder.
    if (!reply.value().success || !reply.value().total)
        co_return APIError::invalidResponse();
    // Negative totals are raised to zero: -3 becomes 0.
    co_return std::max<qint64>(0, *reply.value().total);
}

namespace {

// The filters' location defaults to "us", so it has to be cleared by hand; a default-constructed
// set would count that location alone.
JobFeedFilters unfiltered()
{
    JobFeedFilters filters;
    filters.locationFilter.reset();
    return filters;
}

// Picks a folder's number out of the inbox counts. Applying and CheckLater share one number, and
// All has none, which the caller turns into an invalid response.
std::optional<qint64> folderCount(const RoleSeekCounts &counts, JobStatusFilter status)
{
    switch (status) {
    case JobStatusFilter::New:
        return counts.newJobs;
    case JobStatusFilter::Applying:
    case JobStatusFilter::CheckLater:
        return counts.checkLater;
    case JobStatusFilter::Applied:
        return counts.appliedConfirmed;
    case JobStatusFilter::NotInterested:
        return counts.notInterested;
    case JobStatusFilter::All:
        break;
    }
    return std::nullopt;
}

} // namespace

// Tries up to three sources, moving on when one answers 404: the count with inbox storage, the
// plain folder count, then the inbox counts. If the first two answer 404 and the inbox counts hold
// 12 new jobs, the New folder gets a reply built here with a total of 12.
QCoro::Task<Result<JobsCountResponse, APIError>> getSidebarCountSnapshot(APIClient &api, JobStatusFilter status)
{
    QPointer<APIClient> self(&api);
    std::optional<APIError> failure;
    const auto endpoint = FeedQueryBuilder::jobsCountEndpoint(status, unfiltered());
    if (!endpoint.ok())
        failure = endpoint.error();
    else {
        // The endpoint already has a query string, so the extra parameter is joined with "&".
        auto replyTask = api.makeRequest<JobsCountResponse>(endpoint.value() + QStringLiteral("&countStorage=inbox"));
        const auto reply = co_await replyTask;
        // A missing total passes this test as 0 and the reply is returned as it came; a negative
        // one is refused as an invalid response.
        if (reply.ok() && reply.value().success && reply.value().total.value_or(0) >= 0)
            co_return reply.value();
        failure = reply.ok() ? APIError::invalidResponse() : reply.error();
    }
    // Each path that gets here has set failure, so it can be dereferenced. Errors other than a 404
    // are returned at once, as a further request is meant for a server that lacks the path.
    if (!self || !failure->isServerStatus(404))
        co_return *failure;
    auto countTask = getSidebarJobsCount(*self, status);
    const auto count = co_await countTask;
    if (!count.ok())
        co_return count.error();
    JobsCountResponse fallback;
    fallback.success = true;
    fallback.total = count.value();
    co_return fallback;
}

QCoro::Task<Result<qint64, APIError>> getSidebarJobsCount(APIClient &api, JobStatusFilter status)
{
    QPointer<APIClient> self(&api);
    auto countTask = getJobsCount(api, status, unfiltered());
    const auto count = co_await countTask;
    // A good count and any error but a 404 are final. The client is checked before the error, as
    // the fallback below needs it alive.
    if (count.ok() || !self || !count.error().isServerStatus(404))
        co_return count;
    // Asked without work arrangements, in keeping with the unfiltered count above; a fresh cached
    // reply may answer it without a request.
    auto countsTask = getRoleSeekCounts(*self);
    const auto counts = co_await countsTask;
    if (!counts.ok())
        co_return counts.error();
    if (!counts.value().success || !counts.value().counts)
        co_return APIError::invalidResponse();
    const auto picked = folderCount(*counts.value().counts, status);
    if (!picked)
        co_return APIError::invalidResponse();
    co_return std::max<qint64>(0, *picked);
}

// Reads one job's detail, from the cache unless a refresh is forced. Unsuccessful replies and
// those without a job are returned to the caller but not stored, so a later call asks the server
// again.
QCoro::Task<Result<JobDetailResponse, APIError>> getJob(APIClient &api, qint64 id, bool forceRefresh)
{
    quint64 generation = 0;
    if (!forceRefresh) {
        api.reconcileCachedAuthWithSharedState();
        const double now = api.cacheNow();
        std::optional<JobDetailResponse> fresh;
        api.withCache([&](CacheStorage &cache) {
            generation = cache.of<JobCaches>().jobDetailCache.generation();
            fresh = cache.of<JobCaches>().jobDetailCache.fresh(id, now);
        });
        if (fresh)
            co_return *fresh;
    } else {
        // The lookup is skipped, but the generation is still needed to store the reply.
        api.withCache([&](CacheStorage &cache) { generation = cache.of<JobCaches>().jobDetailCache.generation(); });
    }

    QPointer<APIClient> self(&api);
    APIClient::RequestOptions options;
    // Skipping the detail cache is not enough for a forced read, as Qt's network cache could still
    // answer it; AlwaysNetwork bypasses that layer too.
    options.cachePolicy = forceRefresh ? QNetworkRequest::AlwaysNetwork : QNetworkRequest::PreferNetwork;
    auto replyTask = api.makeRequest<JobDetailResponse>(QStringLiteral("/api/roleseek/jobs/") + QString::number(id),
                                                         options);
    auto reply = co_await replyTask;
    if (self && reply.ok() && reply.value().success && reply.value().job) {
        const double storedAt = self->cacheNow();
        self->withCache([&](CacheStorage &cache) { cache.of<JobCaches>().jobDetailCache.store(id, reply.value(), storedAt, generation); });
        // Told after the store, so the cache has been offered the detail before a listener starts
        // its work. Details read ahead arrive here as well, while an answer from the cache returns
        // earlier and tells nobody.
        self->attachment<JobDetailArrivals>().tell(*reply.value().job);
    }
    co_return reply;
}

// Differs from cachedJobDetail in reconciling the client's auth state first, for callers that have
// not just done so.
std::optional<JobDetailResponse> cachedJobDetailForDisplay(APIClient &api, qint64 id)
{
    api.reconcileCachedAuthWithSharedState();
    return cachedJobDetail(api, id);
}

QCoro::Task<> prefetchJobDetails(APIClient &api, QList<qint64> ids, int limit, DetailReadClaim claim)
{
    QPointer<APIClient> self(&api);
    if (limit <= 0)
        co_return;
    // The limit cuts the list before cached ids are skipped, so those use up places: with limit 2
    // and ids 5, 6, 7, where 5 is cached, only 6 is read.
    for (const qint64 id : ids.mid(0, limit)) {
        // The client may have gone during the previous round's await, so it is checked again
        // before each use.
        if (!self)
            co_return;
        self->reconcileCachedAuthWithSharedState();
        if (cachedJobDetail(*self, id))
            continue;
        // Held until the end of this round, so the claim outlasts the awaited read and is released
        // before the next id. Without a claim function this is null and the read goes ahead; with
        // one, null means the id is skipped.
        const std::shared_ptr<void> held = claim ? claim(id) : nullptr;
        if (claim && !held)
            continue;
        // The result is dropped: getJob has already cached a good detail, and a failed read does
        // not stop the remaining ids.
        auto detailTask = getJob(*self, id);
        co_await detailTask;
    }
}

// --- status and opens ---

QCoro::Task<Result<JobStatusResponse, APIError>> updateJobStatus(APIClient &api, qint64 jobId, JobAction action)
{
    QPointer<APIClient> self(&api);
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{QStringLiteral("action"), JobActions::rawValue(action)}};
    auto replyTask = api.makeRequest<JobStatusResponse>(
        QStringLiteral("/api/roleseek/jobs/") + QString::number(jobId) + QStringLiteral("/action"), options);
    auto reply = co_await replyTask;
    // Any decoded answer may have changed the job server-side, "success": false included.
    if (self && reply.ok()) {
        // Dropped after the answer and not before the request, so a detail cached while the update
        // was under way goes too. A failed request leaves the caches as they were.
        invalidateCachedJobDetail(*self, jobId);
        self->invalidateCountsCache();
    }
    co_return reply;
}

QCoro::Task<Outcome<APIError>> recordJobOpened(APIClient &api, qint64 jobId, QString source)
{
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{QStringLiteral("source"), source}};
    auto replyTask = api.makeRequest<BasicResponse>(
        QStringLiteral("/api/roleseek/jobs/") + QString::number(jobId) + QStringLiteral("/opened"), options);
    const auto reply = co_await replyTask;
    if (!reply.ok())
        co_return reply.error();
    co_return Done{};
}

// --- pipeline notice ---

QCoro::Task<Result<RoleSeekCountsResponse, APIError>> getPipelineMigrationNotice(APIClient &api)
{
    // Goes straight to the server and stores nothing, so this notice-only reply cannot later be
    // served from the cache as the inbox counts.
    auto replyTask = api.makeRequest<RoleSeekCountsResponse>(QStringLiteral("/api/roleseek/counts?noticeOnly=true"));
    auto reply = co_await replyTask;
    co_return reply;
}

QCoro::Task<Outcome<APIError>> ackPipelineMigrationNotice(APIClient &api)
{
    QPointer<APIClient> self(&api);
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{QStringLiteral("notice"), QStringLiteral("pipeline_migration")}};
    auto replyTask = api.makeRequest<BasicResponse>(QStringLiteral("/api/roleseek/notices/ack"), options);
    const auto reply = co_await replyTask;
    if (!reply.ok())
        co_return reply.error();
    // The notice arrives in the same reply type as the inbox counts, so cached counts are dropped
    // once it is acknowledged. A failed acknowledgement returns above and keeps them.
    if (self)
        self->invalidateCountsCache();
    co_return Done{};
}

// --- push receipts ---

QCoro::Task<Outcome<APIError>> recordNotificationReceipt(APIClient &api, QString trackingId, QString eventType,
                                                                    std::optional<qint64> jobId,
                                                                    std::optional<QString> notificationType,
                                                                    QString channel, QString platform,
                                                                    QJsonObject metadata)
{
    // The creation time is taken from the client's clock before the request is sent, in UTC, so it
    // does not depend on the local time zone or on how long delivery takes.
    QJsonObject body{{QStringLiteral("trackingId"), trackingId},
                     {QStringLiteral("eventType"), eventType},
                     {QStringLiteral("channel"), channel},
                     {QStringLiteral("platform"), platform},
                     {QStringLiteral("clientCreatedAt"), api.clock().now().toUTC().toString(Qt::ISODate)},
                     {QStringLiteral("metadata"), QJsonValue(metadata)}};
    // Absent optional values are left out of the body, not sent as null. JSON numbers are doubles
    // here, which hold whole numbers exactly up to 2^53.
    if (jobId)
        body.insert(QStringLiteral("jobId"), double(*jobId));
    if (notificationType)
        body.insert(QStringLiteral("notificationType"), *notificationType);
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = body;
    // Replaces the client's usual timeout with five seconds for this request.
    options.timeoutOverrideMs = 5'000;
    auto replyTask = api.makeRequest<BasicResponse>(QStringLiteral("/api/roleseek/notifications/receipt"), options);
    const auto reply = co_await replyTask;
    if (!reply.ok())
        co_return reply.error();
    co_return Done{};
}

// --- inbox counts and cached details ---

void invalidateRoleSeekCountsCache(APIClient &api)
{
    // Clearing the whole cache also raises its generation, so a later getRoleSeekCounts call does
    // not join a request begun before the clearing.
    api.withCache([](CacheStorage &cache) { cache.of<JobCaches>().roleSeekCountsCache.clear(); });
}

void invalidateRoleSeekCountsCacheEntry(APIClient &api, const QString &workArrangements)
{
    // Built by the same function as the stored key, so the caller's spelling and order of the list
    // do not matter.
    const QString key = roleSeekCountsCacheKey(workArrangements);
    api.withCache([&](CacheStorage &cache) { cache.of<JobCaches>().roleSeekCountsCache.remove(key); });
}


void invalidateCachedJobDetail(APIClient &api, qint64 id)
{
    api.withCache([id](CacheStorage &cache) { cache.of<JobCaches>().jobDetailCache.remove(id); });
}

// Returns a detail that is still fresh, without reconciling the auth state; callers do that first
// where it matters.
std::optional<JobDetailResponse> cachedJobDetail(APIClient &api, qint64 id)
{
    const double now = api.cacheNow();
    return api.withCache([&](CacheStorage &cache) { return cache.of<JobCaches>().jobDetailCache.fresh(id, now); });
}

// Gives lists with the same items one form, so they share a cache entry and a request: " Remote,
// hybrid,,REMOTE" becomes "hybrid,remote". A blank list gives an empty string.
QString normalizedWorkArrangements(const QString &workArrangements)
{
    QStringList items;
    for (const QString &part : workArrangements.trimmed().split(u',')) {
        const QString item = part.trimmed().toLower();
        if (!item.isEmpty() && !items.contains(item))
            items.append(item);
    }
    items.sort();
    return items.join(u',');
}

// A blank list gives the bare key "wa:", which stands for counts without a work-arrangement
// filter.
QString roleSeekCountsCacheKey(const QString &workArrangements)
{
    return QStringLiteral("wa:") + normalizedWorkArrangements(workArrangements);
}

QString roleSeekCountsEndpoint(const QString &workArrangements)
{
    const QString normalized = normalizedWorkArrangements(workArrangements);
    QString endpoint = QStringLiteral("/api/roleseek/counts");
    // Splitting an empty string would yield one empty item and so a parameter without a value;
    // returning here leaves the parameter out.
    if (normalized.isEmpty())
        return endpoint;
    // Each item is encoded; the commas between them stay literal.
    QStringList encoded;
    for (const QString &item : normalized.split(u','))
        encoded.append(QString::fromLatin1(UrlBuilder::encodeQueryComponent(item)));
    return endpoint + QStringLiteral("?workArrangements=") + encoded.join(u',');
}

// Serves fresh counts from the cache and otherwise shares one request among callers with the same
// key. A forced refresh skips the cache but can still join a request already under way.
QCoro::Task<Result<RoleSeekCountsResponse, APIError>> getRoleSeekCounts(APIClient &api, QString workArrangements,
                                                                                   bool forceRefresh)
{
    api.reconcileCachedAuthWithSharedState();
    const QString key = roleSeekCountsCacheKey(workArrangements);
    const double now = api.cacheNow();
    quint64 generation = 0;
    std::optional<RoleSeekCountsResponse> fresh;
    api.withCache([&](CacheStorage &cache) {
        generation = cache.of<JobCaches>().roleSeekCountsGeneration();
        if (!forceRefresh)
            fresh = cache.of<JobCaches>().roleSeekCountsCache.fresh(key, now);
    });
    if (fresh)
        co_return *fresh;

    QPointer<APIClient> self(&api);
    const QString endpoint = roleSeekCountsEndpoint(workArrangements);
    // With generation 3 and "remote,hybrid" this is "3:wa:hybrid,remote". The generation keeps
    // callers from before and after a clearing apart, so the later one does not receive counts
    // requested too early.
    const QString coalescingKey = QString::number(generation) + u':' + key;
    auto sharedTask = api.attachment<RoleSeekCountsRequests>().coordinator.run(
        coalescingKey, [self, endpoint, key, generation]() -> QCoro::Task<Result<RoleSeekCountsResponse, APIError>> {
            if (!self)
                co_return APIError::stale();
            auto fetchTask = self->makeRequest<RoleSeekCountsResponse>(endpoint);
            auto answer = co_await fetchTask;
            // Runs inside the shared request, so the reply is stored once however many callers
            // wait for it. Replies without counts are passed on but not stored.
            if (self && answer.ok() && answer.value().success && answer.value().counts) {
                const double storedAt = self->cacheNow();
                self->withCache([&](CacheStorage &cache) {
                    cache.of<JobCaches>().roleSeekCountsCache.store(key, answer.value(), storedAt, generation);
                });
            }
            co_return answer;
        });
    auto result = co_await sharedTask;
    co_return result;
}

} // namespace JobEndpoints
