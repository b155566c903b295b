/*
 * Decides from a job's status, and for the unavailable signal also from its lifecycle, what to
 * fetch and show.
 */
#include "tracker/JobLifecyclePolicy.h"

namespace JobLifecyclePolicy {

bool shouldFetchLifecycle(const std::optional<JobUserStatus> &status)
{
    return status == JobUserStatus::AppliedConfirmed || status == JobUserStatus::CheckLater
        || status == JobUserStatus::Applying;
}

bool shouldShowTimeline(const std::optional<JobUserStatus> &status)
{
    return shouldFetchLifecycle(status);
}

bool shouldShowUnavailableUI(const std::optional<JobUserStatus> &status, const std::optional<JobLifecycle> &lifecycle)
{
    // Without a lifecycle nothing is shown, whatever the status.
    return lifecycle && lifecycle->isNoLongerAvailable()
        && (status == JobUserStatus::AppliedConfirmed || status == JobUserStatus::CheckLater);
}

bool shouldShowUnavailableUI(const JobPosting &job, const JobLifecycleLoadState &state)
{
    // The lifecycle may be a cached one, so the signal stays up during a refresh or after a failed
    // one.
    return shouldShowUnavailableUI(job.userStatus(), state.lifecycle());
}

} // namespace JobLifecyclePolicy
