#pragma once

#include "companies/BulkCompanyResolutionResult.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The server's reading of a pasted list of company names: one result per name. One
// unreadable row fails the whole reply, so a review never silently misses a name.
struct BulkCompanyResolutionResponse
{
    bool success = true;
    QList<BulkCompanyResolutionResult> results;
    qint64 count = 0; // the number of results when the server leaves it out
    bool writesPerformed = false;

    // The rows to review: none when the server said it did not succeed.
    QList<BulkCompanyResolutionResult> reviewableResults() const { return success ? results : QList<BulkCompanyResolutionResult>(); }

    static std::optional<BulkCompanyResolutionResponse> fromJson(const QJsonObject &object);
};
