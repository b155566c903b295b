#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The answer to a triage action: the job's status and status timestamps afterwards, as
// server strings (the status may still be the legacy "applying").
struct JobStatusResponse
{
    bool success = false;
    std::optional<QString> status;
    std::optional<QString> applyStartedAt;
    std::optional<QString> appliedConfirmedAt;
    std::optional<QString> statusUpdatedAt;
    std::optional<QString> error;

    static std::optional<JobStatusResponse> fromJson(const QJsonObject &object);
};
