#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

// One company as the service sends it, in lists, favourites and search. Only "id" is
// required; any other missing or mistyped field is absent (the name falls back to
// "Unknown Company"). Only the name is entity-decoded.
struct APICompany
{
    qint64 id = 0;
    QString name;
    std::optional<QString> domain;
    std::optional<QString> logoUrl;
    std::optional<QString> atsType;
    std::optional<qint64> tier;
    std::optional<bool> isActive;
    std::optional<bool> isFavorite;
    std::optional<qint64> pmJobCount;
    std::optional<qint64> totalJobCount;
    std::optional<qint64> mbaJobCount;
    // Postings per job function's server string; absent as a whole when one count is bad.
    std::optional<QMap<QString, qint64>> functionCounts;
    std::optional<QString> industry;
    std::optional<QString> companyStage;
    std::optional<QString> fundingStage;
    std::optional<QString> fundingSeries;
    std::optional<double> valuationMillions;
    std::optional<QString> lastFinancingDate; // carried as received, not parsed
    std::optional<QString> companyDescription; // sent as "description"
    std::optional<QString> ycBatch;

    static std::optional<APICompany> fromJson(const QJsonObject &object);
};
