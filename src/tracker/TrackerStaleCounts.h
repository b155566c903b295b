#pragma once

#include <QJsonObject>

#include <optional>

// Stale tracked jobs per stage; both counts are required.
struct TrackerStaleCounts
{
    qint64 inProgress = 0;
    qint64 backlog = 0;

    static std::optional<TrackerStaleCounts> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
