#pragma once

#include "companies/BulkCompanyIdentity.h"
#include "companies/CompanySearchResolution.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One pasted name as the bulk resolver read it. Unknown kinds and strategies read as
// missing and none; any other bad member makes the row unreadable.
struct BulkCompanyResolutionResult
{
    qint64 inputIndex = 0;
    QString input;
    QString canonicalInput;
    CompanySearchResolutionKind kind = CompanySearchResolutionKind::Missing;
    CompanySearchResolutionStrategy strategy = CompanySearchResolutionStrategy::None;
    std::optional<double> confidence;
    std::optional<BulkCompanyIdentity> company;
    QList<BulkCompanyIdentity> similarCompanies;

    static std::optional<BulkCompanyResolutionResult> fromJson(const QJsonObject &object);

    bool operator==(const BulkCompanyResolutionResult &) const = default;
};
