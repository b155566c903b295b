#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// How the matching jobs spread over companies. Each entry is kept as sent; the
// distribution chart reads them.
struct JobDistributionResponse
{
    bool success{};
    std::optional<QJsonArray> distribution{};
    std::optional<qint64> total{};
    std::optional<bool> servedFromCache{};

    static std::optional<JobDistributionResponse> fromJson(const QJsonObject &object);
};
