#pragma once

#include "jobs/JobPosting.h"
#include "jobs/JobUserStatus.h"
#include "tracker/JobLifecycle.h"
#include "tracker/JobLifecycleLoadState.h"

#include <optional>

// When a job's lifecycle is fetched and when its no-longer-listed signal shows.
namespace JobLifecyclePolicy {

// Saved, applying and applied jobs have a lifecycle; dismissed and open ones do not.
bool shouldFetchLifecycle(const std::optional<JobUserStatus> &status);
bool shouldShowTimeline(const std::optional<JobUserStatus> &status);
// Only saved and applied jobs whose listing is gone; applying fetches but never shows it.
bool shouldShowUnavailableUI(const std::optional<JobUserStatus> &status, const std::optional<JobLifecycle> &lifecycle);
bool shouldShowUnavailableUI(const JobPosting &job, const JobLifecycleLoadState &state);

} // namespace JobLifecyclePolicy
