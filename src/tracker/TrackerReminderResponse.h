#pragma once

#include "tracker/TrackerReminder.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The reply of creating a reminder or acting on one.
struct TrackerReminderResponse
{
    bool success = false;
    std::optional<TrackerReminder> reminder;
    std::optional<QString> error;

    static std::optional<TrackerReminderResponse> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
