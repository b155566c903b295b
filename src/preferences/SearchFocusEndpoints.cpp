/*
 * Builds the search focus requests and turns their replies into a Result. Each coroutine sends
 * through the given APIClient, passes a transport error on unchanged, and then checks the body,
 * because a reply that arrived and decoded can still report failure. Browsing has two paths: focus
 * jobs use a query string assembled here, while regular jobs go through JobEndpoints with a filter
 * object. Both take their filters from the same kind of snapshot.
 */
#include "preferences/SearchFocusEndpoints.h"

#include "jobs/JobEndpoints.h"

#include "preferences/JobPreferences.h"
#include "preferences/SearchFocusCreateResponse.h"
#include "preferences/SearchFocusListResponse.h"
#include "jobs/FeedQueryBuilder.h"

namespace SearchFocusEndpoints {

// Search focuses: listing, creating, and browsing their jobs beside the regular feed.

namespace {

// For a request that succeeded over HTTP but whose body reports failure, hence the fixed status
// 200. The error text wins over message when both are present; with neither, the APIError carries
// no text.
APIError failureInBody(const std::optional<QString> &error, const std::optional<QString> &message)
{
    return APIError::serverErrorDetailed(200, error ? error : message, std::nullopt);
}

void appendSnapshotFilters(QStringList &items, const NewJobsFilterSnapshot &snapshot)
{
    using FeedQueryBuilder::encodedList;
    using FeedQueryBuilder::encodedValue;
    items.append(QStringLiteral("jobFunction=") + encodedList(JobPreferences::canonicalJobFunctions(snapshot.jobFunctions)));
    items.append(QStringLiteral("locationFilter=") + encodedValue(snapshot.locationFilter));
    items.append(QStringLiteral("jobModality=") + encodedValue(snapshot.jobModality));
    // An unset optional filter is left out of the query altogether, which differs from sending it
    // with an empty value.
    if (snapshot.internshipLevels)
        items.append(QStringLiteral("internshipLevels=") + encodedList(*snapshot.internshipLevels));
    // The snapshot stores these as one comma-separated string. Splitting before encodedList keeps
    // the separators apart from the values, and SkipEmptyParts drops blanks, so "a,,b" gives two
    // entries.
    if (snapshot.workArrangements)
        items.append(QStringLiteral("workArrangements=") + encodedList(snapshot.workArrangements->split(u',', Qt::SkipEmptyParts)));
    if (snapshot.usStates)
        items.append(QStringLiteral("usStates=") + encodedList(snapshot.usStates->split(u',', Qt::SkipEmptyParts)));
    if (snapshot.caProvinces)
        items.append(QStringLiteral("caProvinces=") + encodedList(snapshot.caProvinces->split(u',', Qt::SkipEmptyParts)));
    // Sent only when the mode has an API value; a mode without one adds no sponsorship item.
    if (const auto sponsorship = SponsorshipFilterModes::apiValue(snapshot.sponsorshipFilter))
        items.append(QStringLiteral("sponsorship=") + *sponsorship);
    items.append(QStringLiteral("filterRevision=") + QString::number(snapshot.preferenceRevision));
}

} // namespace

// Items are joined in a fixed order. Ids 3 and 7 with no filters, limit 500 and offset -20 give
// "focusIds=3,7&applyFilters=false&status=new&limit=100&offset=0", since both paging values are
// clamped rather than rejected.
QString searchFocusBrowseQuery(const QList<qint64> &focusIds, bool applyFilters,
                                          const std::optional<NewJobsFilterSnapshot> &filterSnapshot, int limit,
                                          int offset)
{
    QStringList ids;
    for (const qint64 id : focusIds)
        ids.append(QString::number(id));
    QStringList items{QStringLiteral("focusIds=") + ids.join(u','),
                      QStringLiteral("applyFilters=") + QString(applyFilters ? QStringLiteral("true") : QStringLiteral("false")),
                      QStringLiteral("status=new"),
                      QStringLiteral("limit=") + QString::number(std::clamp(limit, 1, 100)),
                      QStringLiteral("offset=") + QString::number(std::clamp(offset, 0, 1'000'000))};
    // Both conditions are needed. With applyFilters true but no snapshot, the flag still goes out
    // as true and no filter values follow it.
    if (applyFilters && filterSnapshot)
        appendSnapshotFilters(items, *filterSnapshot);
    return items.join(u'&');
}

QCoro::Task<Result<QList<SearchFocus>, APIError>> listSearchFocuses(APIClient &api)
{
    auto replyTask = api.makeRequest<SearchFocusListResponse>(QStringLiteral("/api/roleseek/search-focuses"));
    const auto reply = co_await replyTask;
    if (!reply.ok())
        co_return reply.error();
    // Comparing the optional with true makes a missing success flag fail just like a false one.
    // The reply's error text is not passed on here; the caller gets invalidResponse.
    if (reply.value().success != true || !reply.value().focuses)
        co_return APIError::invalidResponse();
    co_return *reply.value().focuses;
}

// Name and query are taken by value because the coroutine may suspend, and a reference to the
// caller's string could dangle by then.
QCoro::Task<Result<SearchFocus, APIError>> createSearchFocus(APIClient &api, QString name, QString query)
{
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("query"), query}};
    auto replyTask = api.makeRequest<SearchFocusCreateResponse>(QStringLiteral("/api/roleseek/search-focuses"),
                                                                       options);
    const auto reply = co_await replyTask;
    if (!reply.ok())
        co_return reply.error();
    // Success needs both the flag and the focus. A reply that says success but carries no focus is
    // treated as a failure, so the caller never gets an empty focus.
    if (reply.value().success == true && reply.value().focus)
        co_return *reply.value().focus;
    co_return failureInBody(reply.value().error, reply.value().message);
}

QCoro::Task<Result<SearchFocusJobsResponse, APIError>> browseSearchFocusJobs(APIClient &api, 
    QList<qint64> focusIds, bool applyFilters, std::optional<NewJobsFilterSnapshot> filterSnapshot, int limit, int offset)
{
    // An empty id list is refused before anything is sent, so the caller gets an error and not an
    // unfocused page.
    if (focusIds.isEmpty())
        co_return APIError::invalidResponse();
    auto replyTask = api.makeRequest<SearchFocusJobsResponse>(
        QStringLiteral("/api/roleseek/jobs?") + searchFocusBrowseQuery(focusIds, applyFilters, filterSnapshot, limit, offset));
    const auto reply = co_await replyTask;
    if (!reply.ok())
        co_return reply.error();
    if (reply.value().success != true)
        co_return failureInBody(reply.value().error, reply.value().message);
    // The whole page is returned, not just its jobs, because the caller also needs the counters
    // and receivedJobCount for paging.
    co_return reply.value();
}

// The regular feed narrowed by the snapshot, fixed to new jobs sorted newest first. Limit and
// offset are handed over as given; the clamping in searchFocusBrowseQuery does not apply to this
// path.
QCoro::Task<Result<JobsResponse, APIError>> browseRegularJobs(APIClient &api, NewJobsFilterSnapshot filterSnapshot, int limit,
                                                                         int offset)
{
    JobFeedFilters filters;
    filters.sponsorship = filterSnapshot.sponsorshipFilter;
    filters.locationFilter = filterSnapshot.locationFilter;
    filters.jobModality = filterSnapshot.jobModality;
    filters.jobFunctions = filterSnapshot.jobFunctions;
    filters.internshipLevels = filterSnapshot.internshipLevels;
    filters.workArrangements = filterSnapshot.workArrangements;
    filters.experienceRanges = filterSnapshot.experienceRanges;
    filters.status = QStringLiteral("new");
    filters.sort = QStringLiteral("newest");
    filters.usState = filterSnapshot.usStates;
    filters.caProvinces = filterSnapshot.caProvinces;
    filters.limit = limit;
    filters.offset = offset;
    auto pageTask = JobEndpoints::getJobs(api, filters, true);
    auto page = co_await pageTask;
    co_return page;
}

} // namespace SearchFocusEndpoints
