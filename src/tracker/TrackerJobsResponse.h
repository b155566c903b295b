#pragma once

#include "tracker/TrackerJob.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One page of tracked jobs. One bad job fails the whole page: no page is shown in part.
struct TrackerJobsResponse
{
    bool success = false;
    std::optional<QList<TrackerJob>> jobs;
    std::optional<qint64> total;
    std::optional<bool> hasMore;
    std::optional<QString> error;

    static std::optional<TrackerJobsResponse> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
