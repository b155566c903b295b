/*
 * Picks a badge's text and colour, by enum value for a user's status and by exact text for a
 * stage, with a fallback for whatever has no case of its own.
 */
#include "tracker/StatusBadgeStyle.h"

#include "tracker/WordCapitalization.h"

StatusBadgeStyle StatusBadgeStyle::forStatus(JobUserStatus status)
{
    switch (status) {
    case JobUserStatus::AppliedConfirmed:
        return {QStringLiteral("Applied"), QStringLiteral("success")};
    case JobUserStatus::NotInterested:
        return {QStringLiteral("Not interested"), QStringLiteral("danger")};
    // Applying shares the Check later badge.
    case JobUserStatus::Applying:
    case JobUserStatus::CheckLater:
        break;
    }
    return {QStringLiteral("Check later"), QStringLiteral("warning")};
}

StatusBadgeStyle StatusBadgeStyle::forStage(const QString &stage)
{
    // Both words read as Backlog, while "Backlog" with a capital matches nothing and reaches the
    // last return.
    if (stage == u"backlog" || stage == u"in_progress")
        return {QStringLiteral("Backlog"), QStringLiteral("textMuted")};
    if (stage == u"applied")
        return {QStringLiteral("Applied"), QStringLiteral("success")};
    if (stage == u"discarded")
        return {QStringLiteral("Discarded"), QStringLiteral("danger")};
    return {WordCapitalization::capitalized(stage), QStringLiteral("textSecondary")};
}
