#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The reply of moving a tracked job to another stage: the job's status facts afterwards.
struct TrackerMoveStageResponse
{
    bool success = false;
    std::optional<QString> status;
    std::optional<QString> applyStartedAt;
    std::optional<QString> appliedConfirmedAt;
    std::optional<QString> statusUpdatedAt;
    std::optional<QString> discardReason;
    std::optional<QString> trackerStage;
    std::optional<QString> error;

    static std::optional<TrackerMoveStageResponse> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
