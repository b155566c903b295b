/*
 * Builds the filters for the job feed and the company search from one set of preferences; it keeps
 * no state and sends nothing. Both builders first derive the browse regions from the stored
 * location filter, because the US state and Canadian province values are computed against them.
 * The level and range helpers return no value when the chosen modality rules them out, which
 * leaves that filter unset.
 */
#include "onboardinglater/HuntPreviewJobQuery.h"

#include "jobs/JobModality.h"
#include "jobs/LocationRegion.h"

#include <algorithm>

namespace HuntPreviewJobQuery {

namespace {

std::optional<QStringList> internshipLevels(const JobPreferences &preferences)
{
    // With internships included, the list passes through even when empty; the experience ranges
    // differ, as an empty choice there also gives no value.
    if (!JobModalities::includesInternships(preferences.jobModality))
        return std::nullopt;
    return preferences.internshipLevels;
}

} // namespace

std::optional<QStringList> experienceRanges(const JobPreferences &preferences)
{
    if (!JobModalities::includesFullTime(preferences.jobModality) || preferences.experienceRanges.isEmpty())
        return std::nullopt;
    QStringList raw;
    for (ExperienceRange range : preferences.experienceRanges)
        raw.append(ExperienceRanges::rawValue(range));
    // Text order, so the same ranges give the same list whatever order the preferences hold them
    // in.
    std::sort(raw.begin(), raw.end());
    return raw;
}

JobFeedFilters jobs(const JobPreferences &preferences, qint64 limit, std::optional<qint64> companyId)
{
    const LocationRegionSet regions = LocationRegions::browseDefaults(preferences.locationFilterStorage);
    JobFeedFilters filters;
    filters.sponsorship = SponsorshipFilterMode::All;
    filters.locationFilter = preferences.locationFilterStorage;
    filters.jobModality = JobModalities::rawValue(preferences.jobModality);
    filters.jobFunctions = JobPreferences::canonicalJobFunctions(preferences.wantedJobFunctions);
    filters.internshipLevels = internshipLevels(preferences);
    filters.experienceRanges = experienceRanges(preferences);
    filters.sort = QStringLiteral("newest");
    filters.companyId = companyId;
    filters.favoriteCompaniesOnly = false;
    filters.usState = preferences.usStateFilterAPIValue(regions);
    filters.caProvinces = preferences.caProvinceFilterAPIValue(regions);
    filters.limit = limit;
    // Paging starts at the newest job, so a limit of 1 with a company id asks for that company's
    // latest match.
    filters.offset = 0;
    return filters;
}

CompanyDiscoveryFilters companySearch(const JobPreferences &preferences)
{
    const LocationRegionSet regions = LocationRegions::browseDefaults(preferences.locationFilterStorage);
    CompanyDiscoveryFilters filters;
    filters.locationFilter = preferences.locationFilterStorage;
    filters.jobModality = JobModalities::rawValue(preferences.jobModality);
    filters.internshipLevels = internshipLevels(preferences);
    filters.usState = preferences.usStateFilterAPIValue(regions);
    filters.caProvinces = preferences.caProvinceFilterAPIValue(regions);
    return filters;
}

} // namespace HuntPreviewJobQuery
