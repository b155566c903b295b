/*
 * Serves the job feed, counts and details over HTTP, and sends status changes, opens, notice
 * acknowledgements and push receipts. Feed and detail reads look in the shared cache first, note
 * its generation, and store a good reply under that generation once it arrives. Status changes and
 * the notice acknowledgement work the other way and invalidate what they may have made out of
 * date. The sidebar counts fall back through older-style endpoints when the server answers 404.
 * Since the client can be destroyed during a co_await, methods that use it afterwards hold a
 * QPointer and test it first.
 */
#include "net/APIClient.h"

#include "net/BasicResponse.h"
#include "jobs/JobStatusResponse.h"
#include "jobs/JobsCountResponse.h"
#include "jobs/FeedQueryBuilder.h"
#include "core/Clock.h"

// The job feed, folder counts and job details: reads with their caches, and the warm-up
// of details.

QCoro::Task<Result<JobsResponse, APIError>> APIClient::getJobs(JobFeedFilters filters, bool forceRefresh,
                                                               bool isPrefetch)
{
    Q_UNUSED(isPrefetch); // marks the sidebar's background reads; it changes nothing here
    const QString key = FeedQueryBuilder::jobsFeedCacheKey(filters);
    reconcileCachedAuthWithSharedState();
    const double now = cacheNow();
    quint64 generation = 0;
    std::optional<JobsResponse> fresh;
    withCache([&](CacheStorage &cache) {
        // Read before the request and passed to store with the reply, which ties the page to the
        // cache as it stood when the request began. Reading it after the wait would hide a change
        // made in between.
        generation = cache.jobsFeedCache.generation();
        // A forced refresh skips only the lookup; its reply is still stored for later reads.
        if (!forceRefresh)
            fresh = cache.jobsFeedCache.fresh(key, now);
    });
    if (fresh)
        co_return *fresh;

    QPointer<APIClient> self(this);
    const QString endpoint = QStringLiteral("/api/roleseek/jobs?") + FeedQueryBuilder::jobsQueryItems(filters).join(u'&');
    auto reply = co_await makeRequest<JobsResponse>(endpoint);
    // A page the server marked as failed is handed on but never served again from the cache.
    if (self && reply.ok() && reply.value().success != false) {
        // The clock is read again after the wait, so the page's age counts from its arrival and
        // not from the request.
        const double storedAt = self->cacheNow();
        self->withCache([&](CacheStorage &cache) { cache.jobsFeedCache.store(key, reply.value(), storedAt, generation); });
    }
    co_return reply;
}

// Answers from the cache alone and never sends a request, so a missing or expired page gives
// nothing.
std::optional<JobsResponse> APIClient::getCachedJobsSnapshot(const JobFeedFilters &filters)
{
    const QString key = FeedQueryBuilder::jobsFeedCacheKey(filters);
    reconcileCachedAuthWithSharedState();
    const double now = cacheNow();
    return withCache([&](CacheStorage &cache) { return cache.jobsFeedCache.fresh(key, now); });
}

QCoro::Task<Result<qint64, APIError>> APIClient::getJobsCount(JobStatusFilter status, JobFeedFilters filters)
{
    // The endpoint itself can fail to build for a given status and filters; that error is returned
    // before anything is sent.
    const auto endpoint = FeedQueryBuilder::jobsCountEndpoint(status, std::move(filters));
    if (!endpoint.ok())
        co_return endpoint.error();
    const auto reply = co_await makeRequest<JobsCountResponse>(endpoint.value());
    if (!reply.ok())
        co_return reply.error();
    // A missing total is an error and not a zero, so a malformed answer cannot pass for an empty
    // folder. A negative total is raised to 0 below.
    if (!reply.value().success || !reply.value().total)
        co_return APIError::invalidResponse();
    co_return std::max<qint64>(0, *reply.value().total);
}

namespace {

JobFeedFilters unfiltered()
{
    JobFeedFilters filters;
    // Cleared explicitly so that the sidebar counts cover every location, whatever a new filter
    // object starts with.
    filters.locationFilter.reset();
    return filters;
}

// Applying and CheckLater share one server count. All has none, so getSidebarJobsCount turns it
// into an invalid response.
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

// Asks for the inbox count first and goes on to getSidebarJobsCount only after a 404. That method
// has a 404 fallback of its own, so one call can send up to three requests in a row.
QCoro::Task<Result<JobsCountResponse, APIError>> APIClient::getSidebarCountSnapshot(JobStatusFilter status)
{
    QPointer<APIClient> self(this);
    std::optional<APIError> failure;
    const auto endpoint = FeedQueryBuilder::jobsCountEndpoint(status, unfiltered());
    if (!endpoint.ok())
        failure = endpoint.error();
    else {
        const auto reply = co_await makeRequest<JobsCountResponse>(endpoint.value() + QStringLiteral("&countStorage=inbox"));
        // Stricter than getJobsCount on negatives: a total of -1 is rejected here, not raised to
        // 0. A missing total is let through and left to the caller.
        if (reply.ok() && reply.value().success && reply.value().total.value_or(0) >= 0)
            co_return reply.value();
        failure = reply.ok() ? APIError::invalidResponse() : reply.error();
    }
    // Other failures, such as a lost connection or a 500, are returned as they are, because
    // another endpoint is tried only when this one is not found.
    if (!self || !failure->isServerStatus(404))
        co_return *failure;
    const auto count = co_await self->getSidebarJobsCount(status);
    if (!count.ok())
        co_return count.error();
    // Wraps the bare number in the same response type, so callers need not know which endpoint
    // answered.
    JobsCountResponse fallback;
    fallback.success = true;
    fallback.total = count.value();
    co_return fallback;
}

QCoro::Task<Result<qint64, APIError>> APIClient::getSidebarJobsCount(JobStatusFilter status)
{
    QPointer<APIClient> self(this);
    const auto count = co_await getJobsCount(status, unfiltered());
    // A good count and any error other than 404 both leave here; only a 404 leads on to the
    // combined folder counts.
    if (count.ok() || !self || !count.error().isServerStatus(404))
        co_return count;
    const auto counts = co_await self->getRoleSeekCounts();
    if (!counts.ok())
        co_return counts.error();
    if (!counts.value().success || !counts.value().counts)
        co_return APIError::invalidResponse();
    const auto picked = folderCount(*counts.value().counts, status);
    if (!picked)
        co_return APIError::invalidResponse();
    co_return std::max<qint64>(0, *picked);
}

QCoro::Task<Result<JobDetailResponse, APIError>> APIClient::getJob(qint64 id, bool forceRefresh)
{
    quint64 generation = 0;
    if (!forceRefresh) {
        reconcileCachedAuthWithSharedState();
        const double now = cacheNow();
        std::optional<JobDetailResponse> fresh;
        withCache([&](CacheStorage &cache) {
            generation = cache.jobDetailCache.generation();
            fresh = cache.jobDetailCache.fresh(id, now);
        });
        if (fresh)
            co_return *fresh;
    } else {
        // The lookup is skipped, but the generation is still needed to store the reply below.
        withCache([&](CacheStorage &cache) { generation = cache.jobDetailCache.generation(); });
    }

    QPointer<APIClient> self(this);
    RequestOptions options;
    // A forced refresh must also get past the network layer's own cache, or it could be answered
    // with an old copy.
    options.cachePolicy = forceRefresh ? QNetworkRequest::AlwaysNetwork : QNetworkRequest::PreferNetwork;
    auto reply = co_await makeRequest<JobDetailResponse>(QStringLiteral("/api/roleseek/jobs/") + QString::number(id),
                                                         options);
    // An answer without success or without a job reaches the caller but is not cached, so the next
    // read asks again.
    if (self && reply.ok() && reply.value().success && reply.value().job) {
        const double storedAt = self->cacheNow();
        self->withCache([&](CacheStorage &cache) { cache.jobDetailCache.store(id, reply.value(), storedAt, generation); });
    }
    co_return reply;
}

std::optional<JobDetailResponse> APIClient::cachedJobDetailForDisplay(qint64 id)
{
    reconcileCachedAuthWithSharedState();
    return cachedJobDetail(id);
}

// Loads details one after another, so at most one of its requests is under way at a time. A failed
// load is ignored and the loop moves on to the next id.
QCoro::Task<> APIClient::prefetchJobDetails(QList<qint64> ids, int limit)
{
    QPointer<APIClient> self(this);
    // Needed because mid() takes a length of -1 as everything that is left, which would load the
    // whole list.
    if (limit <= 0)
        co_return;
    // The limit counts ids looked at, not requests sent: with ids 7, 8, 9, 10, a limit of 3 and 8
    // already cached, 7 and 9 are loaded and 10 is never reached.
    for (const qint64 id : ids.mid(0, limit)) {
        if (!self)
            co_return;
        // Repeated on each pass because the session may have changed while the previous job was
        // loading.
        self->reconcileCachedAuthWithSharedState();
        if (self->cachedJobDetail(id))
            continue;
        (void)co_await self->getJob(id);
    }
}

// --- status and opens ---

QCoro::Task<Result<JobStatusResponse, APIError>> APIClient::updateJobStatus(qint64 jobId, JobAction action)
{
    QPointer<APIClient> self(this);
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{QStringLiteral("action"), JobActions::rawValue(action)}};
    auto reply = co_await makeRequest<JobStatusResponse>(
        QStringLiteral("/api/roleseek/jobs/") + QString::number(jobId) + QStringLiteral("/action"), options);
    // Any decoded answer may have changed the job server-side, "success": false included.
    if (self && reply.ok()) {
        // Done after the reply, so details cached while the request was under way are dropped too.
        // The counts go as well, since an action can move a job between folders.
        self->invalidateCachedJobDetail(jobId);
        self->invalidateCountsCache();
    }
    co_return reply;
}

QCoro::Task<Outcome<APIError>> APIClient::recordJobOpened(qint64 jobId, QString source)
{
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{QStringLiteral("source"), source}};
    const auto reply = co_await makeRequest<BasicResponse>(
        QStringLiteral("/api/roleseek/jobs/") + QString::number(jobId) + QStringLiteral("/opened"), options);
    // Only a failed request is reported; the fields of a decoded answer are not read.
    if (!reply.ok())
        co_return reply.error();
    co_return Done{};
}

// --- pipeline notice ---

QCoro::Task<Result<RoleSeekCountsResponse, APIError>> APIClient::getPipelineMigrationNotice()
{
    auto reply = co_await makeRequest<RoleSeekCountsResponse>(QStringLiteral("/api/roleseek/counts?noticeOnly=true"));
    co_return reply;
}

QCoro::Task<Outcome<APIError>> APIClient::ackPipelineMigrationNotice()
{
    QPointer<APIClient> self(this);
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{QStringLiteral("notice"), QStringLiteral("pipeline_migration")}};
    const auto reply = co_await makeRequest<BasicResponse>(QStringLiteral("/api/roleseek/notices/ack"), options);
    if (!reply.ok())
        co_return reply.error();
    // The notice is read from the counts endpoint, so counts cached before the acknowledgement may
    // be out of date.
    if (self)
        self->invalidateCountsCache();
    co_return Done{};
}

// --- push receipts ---

QCoro::Task<Outcome<APIError>> APIClient::recordNotificationReceipt(QString trackingId, QString eventType,
                                                                    std::optional<qint64> jobId,
                                                                    std::optional<QString> notificationType,
                                                                    QString channel, QString platform,
                                                                    QJsonObject metadata)
{
    QJsonObject body{{QStringLiteral("trackingId"), trackingId},
                     {QStringLiteral("eventType"), eventType},
                     {QStringLiteral("channel"), channel},
                     {QStringLiteral("platform"), platform},
                     {QStringLiteral("clientCreatedAt"), m_clock->now().toUTC().toString(Qt::ISODate)},
                     {QStringLiteral("metadata"), QJsonValue(metadata)}};
    // Optional fields are left out of the body when absent, not sent as null. The id goes as a
    // double, which is exact for whole numbers up to 2^53.
    if (jobId)
        body.insert(QStringLiteral("jobId"), double(*jobId));
    if (notificationType)
        body.insert(QStringLiteral("notificationType"), *notificationType);
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = body;
    // Gives the receipt its own limit of five seconds in place of the usual timeout.
    options.timeoutOverrideMs = 5'000;
    const auto reply = co_await makeRequest<BasicResponse>(QStringLiteral("/api/roleseek/notifications/receipt"), options);
    if (!reply.ok())
        co_return reply.error();
    co_return Done{};
}
