#pragma once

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

} // namespace JobFeedQueryPolicy
