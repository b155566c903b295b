#include "state/SettingsDiscoverySummary.h"

#include "jobs/JobFunction.h"
#include "onboarding/CandidateExperience.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The display names of `values`, sorted.
template<typename T, typename Name>
QStringList sortedDisplayNames(const QSet<T> &values, Name displayName)
{
    QStringList out;
    for (const T &value : values)
        out.append(displayName(value));
    std::sort(out.begin(), out.end());
    return out;
}

QString separated(const QString &base, const QStringList &details)
{
    return details.isEmpty() ? base : base + QStringLiteral(" \u00b7 ") + details.join(QStringLiteral(", "));
}

QString roleSummary(const FilterControlRoomDraft &draft)
{
    QStringList names;
    for (const QString &raw : JobPreferences::canonicalJobFunctions(draft.wantedJobFunctions)) {
        if (const auto function = JobFunctions::fromRawValue(raw))
            names.append(JobFunctions::displayName(*function));
    }
    std::sort(names.begin(), names.end());
    return names.isEmpty() ? QCoreApplication::translate("SettingsDiscoverySummary", "All roles")
                           : names.join(QStringLiteral(", "));
}

QString locationSummary(const FilterControlRoomDraft &draft)
{
    const LocationRegionSet &regions = draft.locationFilters;
    QString base;
    if (regions.isEmpty() || regions.size() == LocationRegions::allCases().size()) {
        base = QCoreApplication::translate("SettingsDiscoverySummary", "All Regions");
    } else {
        QStringList names;
        for (LocationRegion region : LocationRegions::allCases()) {
            if (regions.contains(region))
                names.append(LocationRegions::displayName(region));
        }
        base = names.join(QStringLiteral(" + "));
    }
    QStringList codes;
    const auto appendSorted = [&codes](const QSet<QString> &set) {
        QStringList sorted(set.cbegin(), set.cend());
        std::sort(sorted.begin(), sorted.end());
        codes += sorted;
    };
    if (regions.contains(LocationRegion::Us))
        appendSorted(JobPreferences::normalizedUSStateCodes(draft.usStateFilters));
    if (regions.contains(LocationRegion::Canada))
        appendSorted(JobPreferences::normalizedCanadaProvinceCodes(draft.caProvinceFilters));
    return separated(base, codes);
}

QString jobTypeSummary(const FilterControlRoomDraft &draft)
{
    if (draft.jobModality == JobModality::FullTime)
        return JobModalities::displayName(JobModality::FullTime);
    return separated(JobModalities::displayName(draft.jobModality),
                     sortedDisplayNames(draft.internshipLevels, InternshipLevels::displayName));
}

QStringList additionalDetailsOf(const FilterControlRoomDraft &draft)
{
    QStringList details = sortedDisplayNames(draft.workArrangements, JobWorkArrangements::displayName);
    if (JobModalities::includesFullTime(draft.jobModality)) {
        if (draft.experienceFilterActive && draft.candidateExperienceYears)
            details.append(CandidateExperience::displayName(draft.candidateExperienceYears));
        details += sortedDisplayNames(draft.legacyExperienceRanges, ExperienceRanges::displayName);
    }
    if (draft.sponsorshipFilter != SponsorshipFilterMode::All)
        details.append(SponsorshipFilterModes::displayName(draft.sponsorshipFilter));
    return details;
}

} // namespace

SettingsDiscoverySummary::SettingsDiscoverySummary(const FilterControlRoomDraft &draft)
    : activeFilterCount(draft.activeNarrowingCount())
    , roles(roleSummary(draft))
    , location(locationSummary(draft))
    , jobType(jobTypeSummary(draft))
    , additionalDetails(additionalDetailsOf(draft))
{
}
