#pragma once

#include <QString>

#include <optional>

// What the user does with a reminder; sent as the "action" of a reminder update.
enum class TrackerReminderAction {
    Done,
    Snooze,
    Cancel,
};

namespace TrackerReminderActions {

QString rawValue(TrackerReminderAction action);
// Exact, case-sensitive.
std::optional<TrackerReminderAction> fromRawValue(QStringView raw);

} // namespace TrackerReminderActions
