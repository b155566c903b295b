/*
 * Turns a filter draft into the short texts of a settings summary. The constructor fills the
 * fields from the draft through one helper each, and moreLine joins the remaining details when
 * asked. Lists are put in a fixed order, so the order of choices in the draft does not change the
 * text.
 */
#include "state/SettingsDiscoverySummary.h"

#include "jobs/JobFunction.h"
#include "onboarding/CandidateExperience.h"
#include "preferences/SortedTexts.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Base "A" with details "x" and "y" gives "A · x, y"; without details the base stands alone, with
// no dangling dot.
QString separated(const QString &base, const QStringList &details)
{
    return details.isEmpty() ? base : base + QStringLiteral(" \u00b7 ") + details.join(QStringLiteral(", "));
}

QString roleSummary(const FilterControlRoomDraft &draft)
{
    QStringList names;
    for (const QString &raw : JobPreferences::canonicalJobFunctions(draft.wantedJobFunctions)) {
        // A raw value with no known function is left out. If none is left, the summary reads as if
        // no role had been chosen.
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
    // No region and every region both mean that location narrows nothing, so they share one text.
    if (regions.isEmpty() || regions.size() == LocationRegions::allCases().size()) {
        base = QCoreApplication::translate("SettingsDiscoverySummary", "All Regions");
    } else {
        QStringList names;
        // Walking allCases, not the set, fixes the order of the names.
        for (LocationRegion region : LocationRegions::allCases()) {
            if (regions.contains(region))
                names.append(LocationRegions::displayName(region));
        }
        base = names.join(QStringLiteral(" + "));
    }
    const auto code = [](const QString &text) { return text; };
    QStringList codes;
    // Codes count only while their country is among the chosen regions: state codes left in the
    // draft do not show when only Canada is selected. With every region chosen, they follow "All
    // Regions".
    if (regions.contains(LocationRegion::Us))
        codes += sortedTexts(JobPreferences::normalizedUSStateCodes(draft.usStateFilters), code);
    if (regions.contains(LocationRegion::Canada))
        codes += sortedTexts(JobPreferences::normalizedCanadaProvinceCodes(draft.caProvinceFilters), code);
    return separated(base, codes);
}

QString jobTypeSummary(const FilterControlRoomDraft &draft)
{
    // Internship levels may still be in the draft, but they have no bearing on full-time jobs
    // alone and are not shown.
    if (draft.jobModality == JobModality::FullTime)
        return JobModalities::displayName(JobModality::FullTime);
    return separated(JobModalities::displayName(draft.jobModality),
                     sortedTexts(draft.internshipLevels, InternshipLevels::displayName));
}

QStringList additionalDetailsOf(const FilterControlRoomDraft &draft)
{
    QStringList details = sortedTexts(draft.workArrangements, JobWorkArrangements::displayName);
    // Experience is listed only when full-time jobs are included. The years need both the active
    // flag and a value, while the older ranges are added regardless of that flag.
    if (JobModalities::includesFullTime(draft.jobModality)) {
        if (draft.experienceFilterActive && draft.candidateExperienceYears)
            details.append(CandidateExperience::displayName(draft.candidateExperienceYears));
        details += sortedTexts(draft.legacyExperienceRanges, ExperienceRanges::displayName);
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

QString SettingsDiscoverySummary::moreLine() const
{
    return additionalDetails.isEmpty() ? QStringLiteral("No additional filters")
                                       : additionalDetails.join(QStringLiteral(" · "));
}
