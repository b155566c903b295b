#pragma once

#include "tracker/TrackerJob.h"
#include "tracker/TrackerNote.h"
#include "tracker/TrackerReminder.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One tracked job with its reminders and notes. A bad job, note or reminder fails the whole
// reply: a job is never shown without its notes or reminders.
struct TrackerJobDetailResponse
{
    bool success = false;
    std::optional<TrackerJob> job;
    std::optional<QList<TrackerReminder>> reminders;
    std::optional<QList<TrackerNote>> notes;
    std::optional<QString> error;

    static std::optional<TrackerJobDetailResponse> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
