#pragma once

#include "tracker/TrackerFocusJob.h"
#include "tracker/TrackerFocusReminder.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One follow-up of the focus queue: a due or overdue reminder, a stale job, an automatic
// application waiting, or a kind the screens do not single out.
struct TrackerFocusItem
{
    QString type;
    qint64 priority = 0;
    QString reason;
    std::optional<QString> timestamp;
    TrackerFocusJob job;
    std::optional<TrackerFocusReminder> reminder;

    // "reminder_due-42-7-<timestamp>"; "-1" without a reminder, "none" without a timestamp.
    QString id() const;

    static std::optional<TrackerFocusItem> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
