#pragma once

#include "jobs/APIJobPosting.h"

#include <QList>
#include <QJsonObject>
#include <QString>

#include <optional>

// A page of new jobs matching a set of search focuses.
struct SearchFocusJobsResponse
{
    std::optional<bool> success{};
    std::optional<QList<APIJobPosting>> jobs{};
    std::optional<qint64> total{};
    std::optional<bool> totalIsLowerBound{};
    std::optional<bool> hasMore{};
    std::optional<QJsonObject> pagination{};
    std::optional<QString> error{};
    std::optional<QString> message{};

    static std::optional<SearchFocusJobsResponse> fromJson(const QJsonObject &object);
};
