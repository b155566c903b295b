/*
 * Holds the counter groups as separate optionals, so that a group the server left out can be told
 * from one whose counts are 0.
 */
#pragma once

#include "tracker/TrackerReminderCounts.h"
#include "tracker/TrackerStageCounts.h"
#include "tracker/TrackerStaleCounts.h"

#include <QJsonObject>

#include <optional>

// The tracker's counters; every group may be missing.
struct TrackerSummary
{
    std::optional<TrackerStageCounts> stages;
    std::optional<TrackerReminderCounts> reminders;
    std::optional<TrackerStaleCounts> stale;
    std::optional<qint64> autoApplyActionRequired;

    static std::optional<TrackerSummary> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
