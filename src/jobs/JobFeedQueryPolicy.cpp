/*
 * Decides how a feed folder is queried and which jobs it holds. The first three functions work on
 * the folder's text and all rest on isWorkflowFolder, so a missing status counts as discovery;
 * matches works on typed statuses instead.
 */
#include "jobs/JobFeedQueryPolicy.h"

namespace JobFeedQueryPolicy {

bool isWorkflowFolder(const std::optional<QString> &status)
{
    return status
        && (*status == u"check_later" || *status == u"applied_confirmed" || *status == u"not_interested");
}

bool includesDiscoveryFilters(const std::optional<QString> &status) { return !isWorkflowFolder(status); }

QString cacheScope(const std::optional<QString> &status)
{
    return isWorkflowFolder(status) ? QStringLiteral("workflow") : QStringLiteral("discovery");
}

bool matches(std::optional<JobUserStatus> status, JobStatusFilter filter)
{
    switch (filter) {
    case JobStatusFilter::All:
        return true;
    case JobStatusFilter::New:
        return !status.has_value();
    case JobStatusFilter::Applying:
    // Both filters share one body, so a job moving between these two statuses stays in the folder.
    case JobStatusFilter::CheckLater:
        return status == JobUserStatus::Applying || status == JobUserStatus::CheckLater;
    case JobStatusFilter::Applied:
        return status == JobUserStatus::AppliedConfirmed;
    case JobStatusFilter::NotInterested:
        return status == JobUserStatus::NotInterested;
    }
    return false;
}

} // namespace JobFeedQueryPolicy
