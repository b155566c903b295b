#pragma once

#include "network/APIConnection.h"
#include "network/APIHiringManager.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The people the user knows at a job's company, one page of them, and the job's hiring
// managers. Strict and whole: one malformed person or manager fails the reply, never
// dropped one by one.
struct ConnectionsResponse
{
    bool success = false;
    std::optional<QString> companyName;
    std::optional<QList<APIConnection>> connections;
    std::optional<QList<APIHiringManager>> hiringManagers;
    std::optional<qint64> count;
    std::optional<qint64> total;
    std::optional<qint64> page;
    std::optional<qint64> perPage;

    bool operator==(const ConnectionsResponse &) const = default;
    static std::optional<ConnectionsResponse> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
