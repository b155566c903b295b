/*
 * Folds the legacy status and gives the status that follows each action. The text overload parses
 * and then calls the typed one, so the folding rule stands in one place.
 */
#include "jobs/JobStatusPolicy.h"

namespace JobStatusPolicy {

std::optional<JobUserStatus> canonical(std::optional<JobUserStatus> status)
{
    if (status == JobUserStatus::Applying)
        return JobUserStatus::CheckLater;
    return status;
}

std::optional<JobUserStatus> canonical(const std::optional<QString> &raw)
{
    if (!raw)
        return std::nullopt;
    return canonical(JobUserStatuses::fromRawValue(*raw));
}

std::optional<JobUserStatus> status(JobAction action)
{
    // Starting an application leaves the job in check later; only ConfirmApplied leads to the
    // applied status.
    switch (action) {
    case JobAction::ApplyNow:
    case JobAction::CheckLater: return JobUserStatus::CheckLater;
    case JobAction::ConfirmApplied: return JobUserStatus::AppliedConfirmed;
    case JobAction::NotInterested: return JobUserStatus::NotInterested;
    case JobAction::Undo: return std::nullopt;
    }
    Q_UNREACHABLE();
    return std::nullopt;
}

} // namespace JobStatusPolicy
