#pragma once

#include "tracker/TrackerAvailability.h"
#include "tracker/TrackerDisplayTimelineEntry.h"
#include "tracker/TrackerTimelineEvent.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The reply of a tracked job's timeline: the listing's availability, the milestones the
// service composed for display, and the raw event log. The envelope and the events are
// strict; the availability and the milestones are lenient inside their objects.
struct TrackerTimelineResponse
{
    bool success = false;
    std::optional<qint64> jobId;
    std::optional<TrackerAvailability> availability;
    std::optional<QList<TrackerDisplayTimelineEntry>> displayTimeline;
    std::optional<QList<TrackerTimelineEvent>> events;
    std::optional<QString> error;

    static std::optional<TrackerTimelineResponse> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
