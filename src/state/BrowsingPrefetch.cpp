#include "state/BrowsingPrefetch.h"

#include "companies/CompanyEndpoints.h"
#include "jobs/JobEndpoints.h"
#include "preferences/JobPreferences.h"
#include "state/JobDetailReads.h"

namespace BrowsingPrefetch {

// Warming the caches before the user opens the main lists.

namespace {

JobFeedFilters newestJobs(const JobPreferences &preferences, SponsorshipFilterMode sponsorship,
                          const LocationRegionSet &regions)
{
    JobFeedFilters filters;
    filters.sponsorship = sponsorship;
    filters.locationFilter = preferences.locationFilterStorage;
    filters.jobModality = JobModalities::rawValue(preferences.jobModality);
    filters.jobFunctions = preferences.wantedJobFunctions;
    filters.status = QStringLiteral("new");
    filters.sort = QStringLiteral("newest");
    filters.usState = preferences.usStateFilterAPIValue(regions);
    filters.caProvinces = preferences.caProvinceFilterAPIValue(regions);
    filters.limit = 40;
    return filters;
}

// The first `count` ids of a page, after those already taken.
void takeIds(QList<qint64> &ids, const JobsResponse &page, int count)
{
    for (const APIJobPosting &job : page.jobs.value_or(QList<APIJobPosting>()).mid(0, count)) {
        if (!ids.contains(job.id))
            ids.append(job.id);
    }
}

} // namespace

QCoro::Task<> prefetchBrowsingData(APIClient &api, JobPreferences preferences, SponsorshipFilterMode sponsorship)
{
    QPointer<APIClient> self(&api);
    const LocationRegionSet regions = LocationRegions::browseDefaults(preferences.locationFilterStorage);
    const JobFeedFilters newest = newestJobs(preferences, sponsorship, regions);
    JobFeedFilters bestMatch = newest;
    bestMatch.sort = QStringLiteral("match");
    bestMatch.limit = 220;
    CompanyDiscoveryFilters companies;
    companies.locationFilter = newest.locationFilter;
    companies.jobModality = newest.jobModality;
    companies.usState = newest.usState;
    companies.caProvinces = newest.caProvinces;

    // All three start now and run side by side; they are awaited in order.
    auto newestTask = JobEndpoints::getJobs(api, newest, false, true);
    auto bestMatchTask = JobEndpoints::getJobs(api, bestMatch, false, true);
    auto companiesTask = CompanyEndpoints::getCompanies(api, companies);
    const auto newestPage = co_await std::move(newestTask);
    if (!newestPage.ok())
        co_return;
    const auto bestMatchPage = co_await std::move(bestMatchTask);
    if (!bestMatchPage.ok())
        co_return;
    const auto companyList = co_await std::move(companiesTask);
    if (!companyList.ok() || !self)
        co_return;

    QList<qint64> ids;
    takeIds(ids, newestPage.value(), 3);
    takeIds(ids, bestMatchPage.value(), 2);
    if (!ids.isEmpty()) {
        // The folder on screen reads its first rows ahead at the same time: a job either
        // read is fetching is not asked for again.
        auto detailsTask = JobDetailReads::warm(*self, ids, int(ids.size()));
        co_await detailsTask;
    }
}

} // namespace BrowsingPrefetch
