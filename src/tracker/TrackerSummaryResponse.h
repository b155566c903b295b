#pragma once

#include "tracker/TrackerSummary.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The reply of the tracker summary; kept whole in the tracker's short-lived cache.
struct TrackerSummaryResponse
{
    bool success = false;
    std::optional<TrackerSummary> summary;
    std::optional<QString> error;

    static std::optional<TrackerSummaryResponse> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
