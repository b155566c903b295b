#pragma once

#include "companies/APICompany.h"
#include "companies/CompanySearchResolution.h"

#include <QList>
#include <QJsonObject>
#include <QString>

#include <optional>

// Server-side company search results with how the query was resolved and the offer to
// request a missing company; a malformed member is absent, never the whole reply.
struct CompanySearchResponse
{
    bool success{};
    std::optional<qint64> count{};
    QList<APICompany> companies{};
    std::optional<QList<APICompany>> similarCompanies{};
    std::optional<CompanySearchResolution> resolution{};
    std::optional<CompanySearchRequestAction> request{};
    std::optional<bool> servedFromCache{};

    static std::optional<CompanySearchResponse> fromJson(const QJsonObject &object);
};
