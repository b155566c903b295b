#pragma once

#include <QJsonObject>

#include <optional>

// One count per inbox folder. An empty count means the server sent none; each reader
// decides what to show for it.
struct RoleSeekCounts
{
    std::optional<qint64> newJobs; // "new"
    std::optional<qint64> checkLater;
    std::optional<qint64> applying;
    std::optional<qint64> appliedConfirmed;
    std::optional<qint64> notInterested;

    static std::optional<RoleSeekCounts> fromJson(const QJsonObject &object);
};
