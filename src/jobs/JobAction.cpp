/*
 * Converts triage actions to their request strings and back; the reverse lookup compares against
 * the forward one, so each string is spelled once.
 */
#include "jobs/JobAction.h"

namespace JobActions {

QString rawValue(JobAction action)
{
    switch (action) {
    case JobAction::ApplyNow: return QStringLiteral("apply_now");
    case JobAction::ConfirmApplied: return QStringLiteral("confirm_applied");
    case JobAction::CheckLater: return QStringLiteral("check_later");
    case JobAction::NotInterested: return QStringLiteral("not_interested");
    case JobAction::Undo: return QStringLiteral("undo");
    }
    Q_UNREACHABLE();
    return QString();
}

std::optional<JobAction> fromRawValue(QStringView raw)
{
    // The list is kept by hand: an action added to the switch but not here could be sent yet not
    // read back.
    for (auto action : {JobAction::ApplyNow, JobAction::ConfirmApplied, JobAction::CheckLater,
                        JobAction::NotInterested, JobAction::Undo}) {
        if (raw == rawValue(action))
            return action;
    }
    return std::nullopt;
}

} // namespace JobActions
