#pragma once

#include "jobs/SponsorshipFilterMode.h"

#include <QString>
#include <QStringList>

#include <optional>

// The browse filters and the preference values a regular-jobs request is built from,
// frozen at one moment. All values are already in their request form.
struct NewJobsFilterSnapshot
{
    SponsorshipFilterMode sponsorshipFilter = SponsorshipFilterMode::All;
    QString locationFilter;
    QString jobModality;
    QStringList jobFunctions;
    std::optional<QStringList> internshipLevels;
    std::optional<QString> workArrangements;
    std::optional<QStringList> experienceRanges;
    std::optional<QString> usStates;
    std::optional<QString> caProvinces;
    bool explicitlyEmptyInternshipLevels = false;
    qint64 preferenceRevision = 0;

    bool operator==(const NewJobsFilterSnapshot &) const = default;
};
