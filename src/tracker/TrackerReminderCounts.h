#pragma once

#include <QJsonObject>

#include <optional>

// Reminders by urgency; all three counts are required.
struct TrackerReminderCounts
{
    qint64 pending = 0;
    qint64 due = 0;
    qint64 overdue = 0;

    static std::optional<TrackerReminderCounts> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
