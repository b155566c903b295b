#pragma once

#include "jobs/JobAction.h"
#include "jobs/JobDetailResponse.h"
#include "jobs/JobFeedFilters.h"
#include "jobs/JobStatusFilter.h"
#include "jobs/JobStatusResponse.h"
#include "jobs/JobsCountResponse.h"
#include "jobs/JobsResponse.h"
#include "jobs/RoleSeekCountsResponse.h"
#include "net/APIClient.h"

#include <functional>
#include <memory>

// The job endpoints over the shared client: the feed, folder and inbox counts, job details and
// their caches, status changes, opens and notification receipts.
namespace JobEndpoints {

QString normalizedWorkArrangements(const QString &workArrangements);
QString roleSeekCountsCacheKey(const QString &workArrangements);
QString roleSeekCountsEndpoint(const QString &workArrangements);
QCoro::Task<Result<RoleSeekCountsResponse, APIError>> getRoleSeekCounts(APIClient &api, QString workArrangements = {},
    bool forceRefresh = false);
void invalidateRoleSeekCountsCache(APIClient &api);
void invalidateRoleSeekCountsCacheEntry(APIClient &api, const QString &workArrangements);
void invalidateCachedJobDetail(APIClient &api, qint64 id);
std::optional<JobDetailResponse> cachedJobDetail(APIClient &api, qint64 id);
// "/api/roleseek/jobs?..." as a feed page of these filters is asked for.
QString jobsEndpoint(const JobFeedFilters &filters);
QCoro::Task<Result<JobsResponse, APIError>> getJobs(APIClient &api, JobFeedFilters filters, bool forceRefresh = false,
    bool isPrefetch = false);
std::optional<JobsResponse> getCachedJobsSnapshot(APIClient &api, const JobFeedFilters &filters);
QCoro::Task<Result<qint64, APIError>> getJobsCount(APIClient &api, JobStatusFilter status, JobFeedFilters filters);
// Falls back to the plain folder count, then to the inbox counts, while the server lacks a path.
QCoro::Task<Result<JobsCountResponse, APIError>> getSidebarCountSnapshot(APIClient &api, JobStatusFilter status);
QCoro::Task<Result<qint64, APIError>> getSidebarJobsCount(APIClient &api, JobStatusFilter status);
QCoro::Task<Result<JobDetailResponse, APIError>> getJob(APIClient &api, qint64 id, bool forceRefresh = false);
std::optional<JobDetailResponse> cachedJobDetailForDisplay(APIClient &api, qint64 id);
// Asked before each read ahead that the cache cannot answer: what it returns marks the job's
// detail as on its way for as long as it lives; null means a read of it is already on its
// way elsewhere, and the job is passed over.
using DetailReadClaim = std::function<std::shared_ptr<void>(qint64 id)>;
// One request at a time, over the first `limit` ids without a fresh detail; never fails.
QCoro::Task<> prefetchJobDetails(APIClient &api, QList<qint64> ids, int limit = 8, DetailReadClaim claim = {});
// Any decoded answer drops the job's detail and every count and feed cache.
QCoro::Task<Result<JobStatusResponse, APIError>> updateJobStatus(APIClient &api, qint64 jobId, JobAction action);
QCoro::Task<Outcome<APIError>> recordJobOpened(APIClient &api, qint64 jobId, QString source = QStringLiteral("macos_feed"));
QCoro::Task<Result<RoleSeekCountsResponse, APIError>> getPipelineMigrationNotice(APIClient &api);
QCoro::Task<Outcome<APIError>> ackPipelineMigrationNotice(APIClient &api);
QCoro::Task<Outcome<APIError>> recordNotificationReceipt(APIClient &api, QString trackingId, QString eventType,
    std::optional<qint64> jobId = {},
    std::optional<QString> notificationType = {},
    QString channel = QStringLiteral("apns"),
    QString platform = QStringLiteral("macos"),
    QJsonObject metadata = {});

} // namespace JobEndpoints
