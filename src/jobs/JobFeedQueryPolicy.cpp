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

} // namespace JobFeedQueryPolicy
