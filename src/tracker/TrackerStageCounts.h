#pragma once

#include <QJsonObject>

#include <optional>

// Tracked jobs per stage; only the offers count may be missing.
struct TrackerStageCounts
{
    qint64 backlog = 0;
    qint64 inProgress = 0;
    qint64 applied = 0;
    std::optional<qint64> offers;
    qint64 discarded = 0;
    qint64 totalTracked = 0;

    static std::optional<TrackerStageCounts> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
