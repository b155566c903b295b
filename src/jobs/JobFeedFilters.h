#pragma once

#include "jobs/SponsorshipFilterMode.h"

#include <QString>
#include <QStringList>

#include <optional>

// The filter set shared by the feed, count and snapshot operations and their callers.
// Values are request values (server strings, comma lists); absent means "not filtered".
struct JobFeedFilters
{
    SponsorshipFilterMode sponsorship = SponsorshipFilterMode::All;
    std::optional<QString> locationFilter = QStringLiteral("us");
    std::optional<QString> region;
    std::optional<QString> jobModality;
    // Absent: the server uses the saved role families.
    std::optional<QStringList> jobFunctions;
    std::optional<QStringList> internshipLevels;
    std::optional<QString> workArrangements;
    std::optional<QStringList> experienceRanges;
    std::optional<QString> status;
    std::optional<QString> sort;
    std::optional<qint64> companyId;
    std::optional<QString> search;
    bool favoriteCompaniesOnly = false;
    std::optional<QString> usState;
    std::optional<QString> caProvinces;
    qint64 limit = 50;
    qint64 offset = 0;
};
