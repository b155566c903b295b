#pragma once

#include "jobs/JobStatusFilter.h"
#include "jobs/JobUserStatus.h"

#include <QString>

#include <optional>

// Which filters a folder of the job feed honours. The workflow folders (check later,
// applied, not interested) hold the user's own triage, so discovery filters never narrow them.
namespace JobFeedQueryPolicy {

// True exactly for "check_later", "applied_confirmed" and "not_interested".
bool isWorkflowFolder(const std::optional<QString> &status);
// True for no status and for every discovery folder ("new" included).
bool includesDiscoveryFilters(const std::optional<QString> &status);
// "workflow" or "discovery".
QString cacheScope(const std::optional<QString> &status);
// Whether a job with `status` belongs in the folder: All takes every job, New only open
// ones, and Applying and Check Later are one folder holding both of their statuses.
bool matches(std::optional<JobUserStatus> status, JobStatusFilter filter);
// No request sends it: the count query drops any "countMode=" item it is handed.
inline QString separateCountModeQueryItem() { return QStringLiteral("countMode=separate_v1"); }

} // namespace JobFeedQueryPolicy
