#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

// One company's matching open jobs, counted all time, in the last 24 hours and in the last
// 7 days. Every field is required and no count is below zero: one malformed company fails
// the whole reply.
struct CompanyDistribution
{
    qint64 companyId = 0;
    QString companyName;
    QString domain; // may be empty: the chart then shows a letter tile
    qint64 jobCount = 0;
    qint64 last24h = 0;
    qint64 last7d = 0;

    static std::optional<CompanyDistribution> fromJson(const QJsonObject &object);

    bool operator==(const CompanyDistribution &) const = default;
};
