#pragma once

#include <QJsonObject>

#include <optional>

// The count of one folder. The sidebar also builds one itself when the server lacks the
// count path.
struct JobsCountResponse
{
    bool success = false;
    std::optional<qint64> total;
    std::optional<bool> refreshing;

    static std::optional<JobsCountResponse> fromJson(const QJsonObject &object);
};
