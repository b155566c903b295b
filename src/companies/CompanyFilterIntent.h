#pragma once

#include "companies/CompanyRoleHint.h"

#include <QSet>
#include <QString>
#include <QStringList>

// What the company filter read from a query: the companies it names (outright, or by an
// industry it names), role hints, the job functions it names, and its remaining words.
struct CompanyFilterIntent
{
    QSet<qint64> matchedCompanyIDs;
    QSet<CompanyRoleHint> roleHints;
    QSet<QString> matchedJobFunctions; // JobFunction server strings
    // The query's words that are neither stop words, industry words nor role terms, in
    // query order, repeats kept.
    QStringList queryTokens;

    bool operator==(const CompanyFilterIntent &) const = default;
};
