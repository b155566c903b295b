/*
 * Matches one key, in either case, against four fixed letters and lets the job's status decide
 * whether the action applies. No status means the job is open.
 */
#include "jobs/JobShortcutResolver.h"

namespace JobShortcutResolver {

namespace {

// The input keys of the shortcut catalogue's triage entries.
const QString &markAppliedKey() { static const QString key = QStringLiteral("a"); return key; }
const QString &checkLaterKey() { static const QString key = QStringLiteral("s"); return key; }
const QString &notInterestedKey() { static const QString key = QStringLiteral("d"); return key; }
const QString &undoKey() { static const QString key = QStringLiteral("z"); return key; }

} // namespace

std::optional<JobAction> action(const QString &key, std::optional<JobUserStatus> currentStatus)
{
    // A pending job can still be marked applied or not interested, but cannot be put into check
    // later again.
    const bool pending = currentStatus == JobUserStatus::CheckLater || currentStatus == JobUserStatus::Applying;
    const bool open = !currentStatus;
    const QString pressed = key.toLower();
    if (pressed == markAppliedKey())
        return open || pending ? std::optional(JobAction::ConfirmApplied) : std::nullopt;
    if (pressed == checkLaterKey())
        return open ? std::optional(JobAction::CheckLater) : std::nullopt;
    if (pressed == notInterestedKey())
        return open || pending ? std::optional(JobAction::NotInterested) : std::nullopt;
    // Undo needs some status to take back: on an applied job "Z" gives Undo, while "a", "s" and
    // "d" give nothing.
    if (pressed == undoKey())
        return open ? std::nullopt : std::optional(JobAction::Undo);
    return std::nullopt;
}

} // namespace JobShortcutResolver
