#pragma once

#include "companies/APICompany.h"

#include <QList>
#include <QJsonObject>
#include <QString>

#include <optional>

// Server-side company search results. The similar companies, the resolution and the echoed
// request are kept as sent; the companies screens read them.
struct CompanySearchResponse
{
    bool success{};
    std::optional<qint64> count{};
    QList<APICompany> companies{};
    std::optional<QList<APICompany>> similarCompanies{};
    std::optional<QJsonObject> resolution{};
    std::optional<QJsonObject> request{};
    std::optional<bool> servedFromCache{};

    static std::optional<CompanySearchResponse> fromJson(const QJsonObject &object);
};
