#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

enum class CompanySearchResolutionKind { Exact, Corrected, Missing };
enum class CompanySearchResolutionStrategy { Name, Domain, Alias, Correction, None };

// How the server understood a company query. Strict: a record with an unknown kind or
// strategy, or without a required member, is absent as a whole.
struct CompanySearchResolution
{
    CompanySearchResolutionKind kind = CompanySearchResolutionKind::Exact;
    QString engine;
    CompanySearchResolutionStrategy strategy = CompanySearchResolutionStrategy::None;
    std::optional<double> confidence;

    static std::optional<CompanySearchResolution> fromJson(const QJsonObject &object);
    static QString kindName(CompanySearchResolutionKind kind);

    bool operator==(const CompanySearchResolution &) const = default;
};

// The server's offer to record a company it does not know.
struct CompanySearchRequestAction
{
    bool available = false;
    QString companyName;
    QString endpoint; // carried only; requests go through CompanyEndpoints::requestCompany

    static std::optional<CompanySearchRequestAction> fromJson(const QJsonObject &object);

    bool operator==(const CompanySearchRequestAction &) const = default;
};
