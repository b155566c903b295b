/*
 * Maps reminder actions to their wire words and back.
 */
#include "tracker/TrackerReminderAction.h"

namespace TrackerReminderActions {

QString rawValue(TrackerReminderAction action)
{
    switch (action) {
    case TrackerReminderAction::Done:
        return QStringLiteral("done");
    case TrackerReminderAction::Snooze:
        return QStringLiteral("snooze");
    case TrackerReminderAction::Cancel:
        break;
    }
    // Cancel leaves the switch to end here, which gives the function a return value on every path.
    return QStringLiteral("cancel");
}

std::optional<TrackerReminderAction> fromRawValue(QStringView raw)
{
    // Compares against rawValue(), so each word is spelled in one place; a new action must be
    // added to this list to be recognised.
    for (const auto action : {TrackerReminderAction::Done, TrackerReminderAction::Snooze, TrackerReminderAction::Cancel}) {
        if (raw == rawValue(action))
            return action;
    }
    return std::nullopt;
}

} // namespace TrackerReminderActions
