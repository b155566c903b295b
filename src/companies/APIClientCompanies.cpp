/*
 * Builds the company requests and keeps lists and counts in caches. Both cached reads run in the
 * same order: reconcile the auth state, look up the entry and note the map's generation in one
 * withCache call, fetch on a miss, then store under the noted generation. A count goes through the
 * list reader, so a cached list can answer it without a request. Favourites share this code with
 * the full lists but have maps of their own. The search, distribution, intent and bulk calls store
 * nothing here.
 */
#include "net/APIClient.h"

#include "net/BasicResponse.h"
#include "companies/BulkCompanyResolutionResponse.h"
#include "companies/CompanyFavoriteResponse.h"
#include "companies/CompanySearchResponse.h"
#include "jobs/JobDistributionResponse.h"
#include "jobs/ResumeScoringProgressResponse.h"
#include "companies/SearchIntentResponse.h"
#include "jobs/FeedQueryBuilder.h"

// Company lists, counts, search, favourites and requests.

namespace {

// No filters gives an empty string, so the path does not end in a bare "?".
QString querySuffix(const CompanyDiscoveryFilters &filters)
{
    const QStringList items = FeedQueryBuilder::companyDiscoveryQueryItems(filters);
    return items.isEmpty() ? QString() : QStringLiteral("?") + items.join(u'&');
}

// The options left unset keep their defaults; the body is taken by value so that it can be moved
// in.
APIClient::RequestOptions post(QJsonObject body)
{
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = std::move(body);
    return options;
}

} // namespace

// The filters are taken by value because a coroutine can outlive the caller's arguments: a
// reference could dangle once the first co_await suspends.
QCoro::Task<Result<CompaniesResponse, APIError>> APIClient::getCompanies(CompanyDiscoveryFilters filters,
                                                                         bool forceRefresh)
{
    auto reply = co_await readCompanyList(std::move(filters), forceRefresh, false);
    co_return reply;
}

QCoro::Task<Result<CompaniesResponse, APIError>> APIClient::getFavoriteCompanies(CompanyDiscoveryFilters filters,
                                                                                 bool forceRefresh)
{
    auto reply = co_await readCompanyList(std::move(filters), forceRefresh, true);
    co_return reply;
}

std::optional<CompaniesResponse> APIClient::getCachedCompaniesSnapshot(const CompanyDiscoveryFilters &filters)
{
    return cachedCompanyList(filters, false);
}

std::optional<CompaniesResponse> APIClient::getCachedFavoriteCompaniesSnapshot(const CompanyDiscoveryFilters &filters)
{
    return cachedCompanyList(filters, true);
}

// Answers from memory alone, so a caller gets a list at once without awaiting, or nullopt when the
// map holds no fresh entry for these filters.
std::optional<CompaniesResponse> APIClient::cachedCompanyList(const CompanyDiscoveryFilters &filters, bool favorites)
{
    reconcileCachedAuthWithSharedState();
    const QString key = FeedQueryBuilder::companiesListCacheKey(filters);
    const double now = cacheNow();
    return withCache([&](CacheStorage &cache) {
        return (favorites ? cache.favoriteCompaniesListCache : cache.companiesListCache).fresh(key, now);
    });
}

// Shared by both list calls; the favorites flag picks the map and the endpoints, and must pick the
// same map for the lookup and for the store.
QCoro::Task<Result<CompaniesResponse, APIError>> APIClient::readCompanyList(CompanyDiscoveryFilters filters,
                                                                            bool forceRefresh, bool favorites)
{
    reconcileCachedAuthWithSharedState();
    const QString key = FeedQueryBuilder::companiesListCacheKey(filters);
    const double now = cacheNow();
    quint64 generation = 0;
    std::optional<CompaniesResponse> fresh;
    withCache([&](CacheStorage &cache) {
        auto &map = favorites ? cache.favoriteCompaniesListCache : cache.companiesListCache;
        // Noted before the request goes out, since an invalidation during the wait changes it.
        // Reading it only at the store would make an outdated list look current.
        generation = map.generation();
        // A forced refresh skips the lookup only. The generation is still noted, so the new list
        // can replace the cached one.
        if (!forceRefresh)
            fresh = map.fresh(key, now);
    });
    if (fresh)
        co_return *fresh;

    // The client may be destroyed while the request is pending. The guarded pointer then turns
    // null, and the code after the wait reaches the client only through it.
    QPointer<APIClient> self(this);
    const QString suffix = querySuffix(filters);
    const QStringList endpoints = favorites
        ? QStringList{QStringLiteral("/api/roleseek/companies/favorites") + suffix}
        : QStringList{QStringLiteral("/api/roleseek/companies") + suffix, QStringLiteral("/api/companies") + suffix};
    // Only the full list has an older path to fall back to.
    auto reply = co_await makeRequestWithEndpointFallback<CompaniesResponse>(endpoints, QStringLiteral("GET"));
    // Only a list the server vouched for is kept, and only if no invalidation came meanwhile.
    if (self && reply.ok() && reply.value().success) {
        // Read again rather than reusing the earlier time, so the entry's age runs from the
        // reply's arrival and a slow request does not use up part of its life.
        const double storedAt = self->cacheNow();
        self->withCache([&](CacheStorage &cache) {
            auto &map = favorites ? cache.favoriteCompaniesListCache : cache.companiesListCache;
            map.store(key, reply.value(), storedAt, generation);
        });
    }
    // The caller gets the reply even when it was not stored, including one whose success flag is
    // false.
    co_return reply;
}

QCoro::Task<Result<int, APIError>> APIClient::getCachedCompaniesCount(CompanyDiscoveryFilters filters)
{
    auto count = co_await readCompanyCount(std::move(filters), false);
    co_return count;
}

QCoro::Task<Result<int, APIError>> APIClient::getCachedFavoriteCompaniesCount(CompanyDiscoveryFilters filters)
{
    auto count = co_await readCompanyCount(std::move(filters), true);
    co_return count;
}

// The count is the length of the (itself cached) list; there is no count endpoint.
QCoro::Task<Result<int, APIError>> APIClient::readCompanyCount(CompanyDiscoveryFilters filters, bool favorites)
{
    reconcileCachedAuthWithSharedState();
    // The count key has no part for internship levels, so they are cleared before both the key and
    // the list request. Otherwise counts for two different levels would overwrite each other under
    // one key.
    filters.internshipLevels.reset();
    const QString key = FeedQueryBuilder::companiesCountCacheKey(filters.locationFilter, filters.jobModality,
                                                                 filters.region, filters.workArrangements,
                                                                 filters.usState, filters.caProvinces);
    const double now = cacheNow();
    quint64 generation = 0;
    std::optional<int> fresh;
    withCache([&](CacheStorage &cache) {
        auto &map = favorites ? cache.favoriteCompaniesCountCache : cache.companiesCountCache;
        // The count map's own generation, separate from the list map's. It too must be noted
        // before the wait, because the list read below may go to the network.
        generation = map.generation();
        fresh = map.fresh(key, now);
    });
    if (fresh)
        co_return *fresh;

    QPointer<APIClient> self(this);
    // Not forced, so a fresh list answers without a request. On a miss the list reader stores the
    // list as well, and one request can fill both maps.
    const auto list = co_await readCompanyList(filters, false, favorites);
    if (!list.ok())
        co_return list.error();
    const int count = int(list.value().companies.size());
    // A list marked unsuccessful still yields its length to this caller, but the number is not
    // kept, so a later call asks again.
    if (self && list.value().success) {
        const double storedAt = self->cacheNow();
        self->withCache([&](CacheStorage &cache) {
            auto &map = favorites ? cache.favoriteCompaniesCountCache : cache.companiesCountCache;
            map.store(key, count, storedAt, generation);
        });
    }
    co_return count;
}

QCoro::Task<Result<CompanySearchResponse, APIError>> APIClient::searchCompanies(QString query,
                                                                                CompanyDiscoveryFilters filters,
                                                                                int limit, int offset)
{
    const auto encoded = FeedQueryBuilder::encodedSearch(query);
    // A query that cannot be encoded fails here, before a request is made.
    if (!encoded)
        co_return APIError::invalidURL();
    QStringList items{QStringLiteral("q=") + *encoded};
    items.append(FeedQueryBuilder::companyDiscoveryQueryItems(filters));
    // Out-of-range paging is pulled into range rather than refused: a limit of 500 is sent as 200,
    // a limit of 0 as 1, and an offset of -5 as 0.
    items.append(QStringLiteral("limit=") + QString::number(std::clamp(limit, 1, 200)));
    items.append(QStringLiteral("offset=") + QString::number(std::max(offset, 0)));
    auto reply = co_await makeRequest<CompanySearchResponse>(QStringLiteral("/api/roleseek/companies/search?")
                                                             + items.join(u'&'));
    co_return reply;
}

// Location and modality are sent each time; an optional filter that is absent or empty is left out
// of the query altogether.
QCoro::Task<Result<JobDistributionResponse, APIError>> APIClient::getJobDistribution(
    QString locationFilter, QString jobModality, std::optional<QStringList> jobFunctions,
    std::optional<QStringList> internshipLevels, std::optional<QString> workArrangements)
{
    using FeedQueryBuilder::encodedList;
    using FeedQueryBuilder::encodedValue;
    QStringList items{QStringLiteral("locationFilter=") + encodedValue(locationFilter), QStringLiteral("jobModality=") + encodedValue(jobModality)};
    if (jobFunctions && !jobFunctions->isEmpty())
        items.append(QStringLiteral("jobFunction=") + encodedList(*jobFunctions));
    if (internshipLevels && !internshipLevels->isEmpty())
        items.append(QStringLiteral("internshipLevels=") + encodedList(*internshipLevels));
    // This filter arrives as one comma-separated string, unlike the two lists above, so it is
    // split first: "a,b" reaches the encoder as two values.
    if (workArrangements && !workArrangements->isEmpty())
        items.append(QStringLiteral("workArrangements=") + encodedList(workArrangements->split(u',')));
    auto reply = co_await makeRequest<JobDistributionResponse>(QStringLiteral("/api/roleseek/jobs/distribution?")
                                                               + items.join(u'&'));
    co_return reply;
}

// Adding and removing share one path; only the HTTP method tells them apart.
QCoro::Task<Result<CompanyFavoriteResponse, APIError>> APIClient::setCompanyFavorite(qint64 companyId, bool isFavorite)
{
    QPointer<APIClient> self(this);
    RequestOptions options;
    options.method = isFavorite ? QStringLiteral("POST") : QStringLiteral("DELETE");
    auto reply = co_await makeRequest<CompanyFavoriteResponse>(
        QStringLiteral("/api/roleseek/companies/") + QString::number(companyId) + QStringLiteral("/favorite"), options);
    // Counts taken before the change may no longer match, so they are dropped once the call
    // succeeds. A failed call leaves them in place.
    if (self && reply.ok())
        self->invalidateCountsCache();
    co_return reply;
}

// An absent URL or note is sent as an empty string, so the body has the same four keys in each
// request.
QCoro::Task<Outcome<APIError>> APIClient::requestCompany(QString name, std::optional<QString> url,
                                                         std::optional<QString> notes)
{
    const QJsonObject body{{QStringLiteral("company_name"), name},
                           {QStringLiteral("company_url"), url.value_or(QString())},
                           {QStringLiteral("notes"), notes.value_or(QString())},
                           {QStringLiteral("source"), QStringLiteral("mac")}};
    const auto reply = co_await makeRequest<BasicResponse>(QStringLiteral("/api/roleseek/companies/request"), post(body));
    if (!reply.ok())
        co_return reply.error();
    // The server can answer normally and still decline. That is turned into an error, so Done
    // means the request was accepted; the server's own message is preferred over the general one.
    if (!reply.value().success)
        co_return APIError::serverErrorDetailed(
            200, reply.value().error.value_or(QStringLiteral("Company request was not accepted")), std::nullopt);
    co_return Done{};
}

QCoro::Task<Result<SearchIntentResponse, APIError>> APIClient::searchIntent(QString query)
{
    const auto encoded = FeedQueryBuilder::encodedSearch(query);
    if (!encoded)
        co_return APIError::invalidURL();
    auto reply = co_await makeRequest<SearchIntentResponse>(QStringLiteral("/api/roleseek/search-intent?q=") + *encoded);
    co_return reply;
}

// The pasted text is sent as it stands; splitting it into names is left to the server.
QCoro::Task<Result<BulkCompanyResolutionResponse, APIError>> APIClient::resolveBulkCompanies(QString text)
{
    QJsonObject body;
    body.insert(QStringLiteral("text"), text);
    auto reply = co_await makeRequest<BulkCompanyResolutionResponse>(QStringLiteral("/api/roleseek/companies/resolve-bulk"),
                                                                     post(body));
    co_return reply;
}

QCoro::Task<Result<ResumeScoringProgressResponse, APIError>> APIClient::getResumeScoringProgress()
{
    RequestOptions options;
    // A poll must never be answered from a local cache.
    options.cachePolicy = QNetworkRequest::AlwaysNetwork;
    auto reply = co_await makeRequest<ResumeScoringProgressResponse>(QStringLiteral("/api/roleseek/scoring-progress"),
                                                                     options);
    co_return reply;
}
