/*
 * Builds the company requests, sends them through the shared client and hands back typed replies.
 * Lists and counts look in the client's caches first; each remembers the cache generation before
 * it waits, so a reply overtaken by an invalidation is not stored. A count is made from a list
 * read, so it can be served by either cache. Favourite writes queue behind one another per
 * company, and a write that gets a reply invalidates the cached counts. The client may be
 * destroyed during a wait, so code that touches it afterwards holds a guarded pointer.
 */
#include "companies/CompanyEndpoints.h"

#include "companies/CompanyCaches.h"
#include "net/BasicResponse.h"
#include "companies/BulkCompanyResolutionResponse.h"
#include "companies/CompanyFavoriteResponse.h"
#include "companies/CompanySearchResponse.h"
#include "jobs/JobDistributionResponse.h"
#include "jobs/ResumeScoringProgressResponse.h"
#include "companies/SearchIntentResponse.h"
#include "jobs/FeedQueryBuilder.h"
#include "core/SharedTask.h"

#include <QPointer>

namespace CompanyEndpoints {

// Declared ahead because the public functions, defined first, are thin wrappers that pick the full
// or the favourite variant through the last argument.
std::optional<CompaniesResponse> cachedCompanyList(APIClient &api, const CompanyDiscoveryFilters &filters, bool favorites);
QCoro::Task<Result<CompaniesResponse, APIError>> readCompanyList(APIClient &api, CompanyDiscoveryFilters filters,
                                                                 bool forceRefresh, bool favorites);
QCoro::Task<Result<int, APIError>> readCompanyCount(APIClient &api, CompanyDiscoveryFilters filters, bool favorites);

// Company lists, counts, search, favourites and requests.

namespace {

// Empty when the filters yield no items, so the path goes out without a bare question mark.
QString querySuffix(const CompanyDiscoveryFilters &filters)
{
    const QStringList items = FeedQueryBuilder::companyDiscoveryQueryItems(filters);
    return items.isEmpty() ? QString() : QStringLiteral("?") + items.join(u'&');
}

APIClient::RequestOptions post(QJsonObject body)
{
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = std::move(body);
    return options;
}

} // namespace

QCoro::Task<Result<CompaniesResponse, APIError>> getCompanies(APIClient &api, CompanyDiscoveryFilters filters,
                                                                         bool forceRefresh)
{
    auto replyTask = readCompanyList(api, std::move(filters), forceRefresh, false);
    auto reply = co_await replyTask;
    co_return reply;
}

QCoro::Task<Result<CompaniesResponse, APIError>> getFavoriteCompanies(APIClient &api, CompanyDiscoveryFilters filters,
                                                                                 bool forceRefresh)
{
    auto replyTask = readCompanyList(api, std::move(filters), forceRefresh, true);
    auto reply = co_await replyTask;
    co_return reply;
}

std::optional<CompaniesResponse> getCachedCompaniesSnapshot(APIClient &api, const CompanyDiscoveryFilters &filters)
{
    return cachedCompanyList(api, filters, false);
}

std::optional<CompaniesResponse> getCachedFavoriteCompaniesSnapshot(APIClient &api, const CompanyDiscoveryFilters &filters)
{
    return cachedCompanyList(api, filters, true);
}

// Answers from the cache alone and never starts a request; the result is empty when these filters
// have no fresh entry.
std::optional<CompaniesResponse> cachedCompanyList(APIClient &api, const CompanyDiscoveryFilters &filters, bool favorites)
{
    // Comes before the lookup, so that the cache is read only after the client has caught up with
    // the shared sign-in state.
    api.reconcileCachedAuthWithSharedState();
    const QString key = FeedQueryBuilder::companiesListCacheKey(filters);
    const double now = api.cacheNow();
    return api.withCache([&](CacheStorage &cache) {
        return (favorites ? cache.of<CompanyCaches>().favoriteCompaniesListCache : cache.of<CompanyCaches>().companiesListCache).fresh(key, now);
    });
}

// The filters are taken by value because a coroutine can outlive its caller's arguments; a
// reference could dangle after the first wait.
QCoro::Task<Result<CompaniesResponse, APIError>> readCompanyList(APIClient &api, CompanyDiscoveryFilters filters,
                                                                            bool forceRefresh, bool favorites)
{
    api.reconcileCachedAuthWithSharedState();
    const QString key = FeedQueryBuilder::companiesListCacheKey(filters);
    const double now = api.cacheNow();
    // Read in the same cache visit as the lookup and before the request starts. Taken after the
    // wait, it would match the current generation and let an outdated reply be stored over an
    // invalidation.
    quint64 generation = 0;
    std::optional<CompaniesResponse> fresh;
    api.withCache([&](CacheStorage &cache) {
        auto &map = favorites ? cache.of<CompanyCaches>().favoriteCompaniesListCache : cache.of<CompanyCaches>().companiesListCache;
        generation = map.generation();
        // A forced refresh skips only the lookup. Its reply is still stored below, so later
        // readers get the newer list.
        if (!forceRefresh)
            fresh = map.fresh(key, now);
    });
    if (fresh)
        co_return *fresh;

    // Turns null if the client is destroyed while the request is pending; the reply is then
    // returned without being stored.
    QPointer<APIClient> self(&api);
    const QString suffix = querySuffix(filters);
    const QStringList endpoints = favorites
        ? QStringList{QStringLiteral("/api/roleseek/companies/favorites") + suffix}
        : QStringList{QStringLiteral("/api/roleseek/companies") + suffix, QStringLiteral("/api/companies") + suffix};
    // Only the full list has an older path to fall back to.
    auto replyTask = api.makeRequestWithEndpointFallback<CompaniesResponse>(endpoints, QStringLiteral("GET"));
    auto reply = co_await replyTask;
    // Only a list the server vouched for is kept, and only if no invalidation came meanwhile.
    if (self && reply.ok() && reply.value().success) {
        // The clock is read again so that an entry ages from its arrival. With the time from
        // before the request, a reply that took 5 seconds would start its cache life 5 seconds
        // old.
        const double storedAt = self->cacheNow();
        self->withCache([&](CacheStorage &cache) {
            auto &map = favorites ? cache.of<CompanyCaches>().favoriteCompaniesListCache : cache.of<CompanyCaches>().companiesListCache;
            map.store(key, reply.value(), storedAt, generation);
        });
    }
    // A reply whose success is false still reaches the caller as a value, so callers must look at
    // the flag themselves.
    co_return reply;
}

QCoro::Task<Result<int, APIError>> getCachedCompaniesCount(APIClient &api, CompanyDiscoveryFilters filters)
{
    auto countTask = readCompanyCount(api, std::move(filters), false);
    auto count = co_await countTask;
    co_return count;
}

QCoro::Task<Result<int, APIError>> getCachedFavoriteCompaniesCount(APIClient &api, CompanyDiscoveryFilters filters)
{
    auto countTask = readCompanyCount(api, std::move(filters), true);
    auto count = co_await countTask;
    co_return count;
}

// The count is the length of the (itself cached) list; there is no count endpoint.
QCoro::Task<Result<int, APIError>> readCompanyCount(APIClient &api, CompanyDiscoveryFilters filters, bool favorites)
{
    api.reconcileCachedAuthWithSharedState();
    // Cleared before the list is read because the key below does not mention levels. A list
    // narrowed by level would otherwise be counted and stored under a key shared with every other
    // level choice.
    filters.internshipLevels.reset();
    const QString key = FeedQueryBuilder::companiesCountCacheKey(filters.locationFilter, filters.jobModality,
                                                                 filters.region, filters.workArrangements,
                                                                 filters.usState, filters.caProvinces);
    const double now = api.cacheNow();
    // Held across the list read, so a count is dropped if the counts were invalidated while its
    // list was on the way.
    quint64 generation = 0;
    std::optional<int> fresh;
    api.withCache([&](CacheStorage &cache) {
        auto &map = favorites ? cache.of<CompanyCaches>().favoriteCompaniesCountCache : cache.of<CompanyCaches>().companiesCountCache;
        generation = map.generation();
        fresh = map.fresh(key, now);
    });
    if (fresh)
        co_return *fresh;

    QPointer<APIClient> self(&api);
    // Not forced, so a fresh cached list gives the count without a request.
    auto listTask = readCompanyList(api, filters, false, favorites);
    const auto list = co_await listTask;
    if (!list.ok())
        co_return list.error();
    // Counts the companies that could be read, not the figure the service reports: with a reported
    // 120 and 50 readable entries the result is 50.
    const int count = int(list.value().companies.size());
    // An unsuccessful reply still yields its list length, often 0, but that number is not
    // remembered, so the next call asks again.
    if (self && list.value().success) {
        const double storedAt = self->cacheNow();
        self->withCache([&](CacheStorage &cache) {
            auto &map = favorites ? cache.of<CompanyCaches>().favoriteCompaniesCountCache : cache.of<CompanyCaches>().companiesCountCache;
            map.store(key, count, storedAt, generation);
        });
    }
    co_return count;
}

QCoro::Task<Result<CompanySearchResponse, APIError>> searchCompanies(APIClient &api, QString query,
                                                                                CompanyDiscoveryFilters filters,
                                                                                int limit, int offset)
{
    // A query that cannot be encoded ends here as an invalid URL error, before any request is
    // made.
    const auto encoded = FeedQueryBuilder::encodedSearch(query);
    if (!encoded)
        co_return APIError::invalidURL();
    QStringList items{QStringLiteral("q=") + *encoded};
    items.append(FeedQueryBuilder::companyDiscoveryQueryItems(filters));
    // Out-of-range paging is pulled into range rather than refused: a limit of 500 goes out as
    // 200, a limit of 0 as 1, and an offset of -5 as 0.
    items.append(QStringLiteral("limit=") + QString::number(std::clamp(limit, 1, 200)));
    items.append(QStringLiteral("offset=") + QString::number(std::max(offset, 0)));
    auto replyTask = api.makeRequest<CompanySearchResponse>(QStringLiteral("/api/roleseek/companies/search?")
                                                             + items.join(u'&'));
    auto reply = co_await replyTask;
    co_return reply;
}

// Location and modality are always sent, even when empty; the three optional lists are left out
// when absent or empty, so no parameter goes out without a value.
QCoro::Task<Result<JobDistributionResponse, APIError>> getJobDistribution(APIClient &api, 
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
    // Arrives as one comma-separated string, unlike the other two lists, so it is split first:
    // "a,b" is encoded as two entries, not as one value containing a comma.
    if (workArrangements && !workArrangements->isEmpty())
        items.append(QStringLiteral("workArrangements=") + encodedList(workArrangements->split(u',')));
    auto replyTask = api.makeRequest<JobDistributionResponse>(QStringLiteral("/api/roleseek/jobs/distribution?")
                                                               + items.join(u'&'));
    auto reply = co_await replyTask;
    co_return reply;
}

namespace {

using FavoriteReply = Result<CompanyFavoriteResponse, APIError>;

// The favourite writes of one client still on their way, the last of each company. Every
// surface with a star (the list, the detail pane, onboarding, chat) writes on its own, so
// two of them may press one company's star in quick succession: the later write waits for
// the earlier one's answer before it goes. The server then meets the presses in the order
// they were made and their answers come back in that order; an answer to the older press
// arriving last would otherwise set the star back where the user no longer wants it.
struct FavoriteWriteOrder
{
    // The task is shared because two parties wait on it: the caller that pressed the star and the
    // next write for the same company. The serial tells a finished write whether the entry is
    // still its own.
    struct Write
    {
        quint64 serial = 0;
        std::optional<SharedTask<FavoriteReply>> task;
    };
    // Keyed by company id, so writes for different companies do not wait for each other. An entry
    // is removed when its write is answered, unless a newer press has replaced it.
    QHash<qint64, Write> last;
    quint64 nextSerial = 0;
};

// Carries out one queued write: waits its turn, sends, then invalidates the counts. It owns copies
// of everything it needs, as the client may vanish while it waits.
QCoro::Task<FavoriteReply> sendFavorite(QPointer<APIClient> api, qint64 companyId, bool isFavorite,
                                        std::optional<SharedTask<FavoriteReply>> before,
                                        AuthenticationSessionGeneration generation)
{
    // Awaited for order alone. The earlier answer is not looked at, so a failed press does not
    // hold back the next one.
    if (before) {
        auto earlier = before->result();
        co_await earlier;
    }
    // Checked after the wait, since the client may have gone while this write stood in the queue.
    if (!api)
        co_return APIError::stale();
    APIClient::RequestOptions options;
    options.method = isFavorite ? QStringLiteral("POST") : QStringLiteral("DELETE");
    // A press made under one sign-in never goes out under the next.
    options.requiredAuthGeneration = generation;
    auto replyTask = api->makeRequest<CompanyFavoriteResponse>(
        QStringLiteral("/api/roleseek/companies/") + QString::number(companyId) + QStringLiteral("/favorite"), options);
    auto reply = co_await replyTask;
    // Done before the answer is passed on, so a caller that reloads on hearing it is not served a
    // list or count from before the change. This happens for a reply with success false as well.
    if (api && reply.ok())
        api->invalidateCountsCache();
    co_return reply;
}

} // namespace

// Two quick presses on one company show the flow. The first gets serial 1 and no predecessor; the
// second gets serial 2 and waits for the first one's task. When the first is answered, the entry
// holds serial 2 and stays; the second answer finds its own serial and removes it.
QCoro::Task<Result<CompanyFavoriteResponse, APIError>> setCompanyFavorite(APIClient &api, qint64 companyId, bool isFavorite)
{
    QPointer<APIClient> client(&api);
    FavoriteWriteOrder &order = api.attachment<FavoriteWriteOrder>();
    std::optional<SharedTask<FavoriteReply>> before;
    if (const auto it = order.last.constFind(companyId); it != order.last.cend())
        before = it->task;
    // Captured at the press, not at sending, because a queued write may wait through a change of
    // sign-in.
    const AuthenticationSessionGeneration generation = api.currentGeneration();
    const quint64 serial = ++order.nextSerial;
    const SharedTask<FavoriteReply> write = SharedTask<FavoriteReply>::start(
        [client, companyId, isFavorite, before, generation] {
            return sendFavorite(client, companyId, isFavorite, before, generation);
        });
    // Must happen before the first wait below: a press arriving during it has to find this write
    // in order to queue behind it.
    order.last.insert(companyId, {serial, write});
    auto answer = write.result();
    FavoriteReply reply = co_await answer;
    if (client) {
        // Fetched again behind the guard, because the reference taken before the wait is not valid
        // once the client has gone.
        FavoriteWriteOrder &now = client->attachment<FavoriteWriteOrder>();
        // Without the serial check an older write would remove a newer one's entry, and a third
        // press would then go out without waiting for the second.
        if (const auto it = now.last.constFind(companyId); it != now.last.cend() && it->serial == serial)
            now.last.erase(it);
    }
    co_return reply;
}

QCoro::Task<Outcome<APIError>> requestCompany(APIClient &api, QString name, std::optional<QString> url,
                                                         std::optional<QString> notes)
{
    // The address and notes are sent as empty strings when absent, so the body always has the same
    // four keys.
    const QJsonObject body{{QStringLiteral("company_name"), name},
                           {QStringLiteral("company_url"), url.value_or(QString())},
                           {QStringLiteral("notes"), notes.value_or(QString())},
                           {QStringLiteral("source"), QStringLiteral("mac")}};
    auto replyTask = api.makeRequest<BasicResponse>(QStringLiteral("/api/roleseek/companies/request"), post(body));
    const auto reply = co_await replyTask;
    if (!reply.ok())
        co_return reply.error();
    // A refusal inside an otherwise good reply is turned into an error with status 200, so callers
    // have a single failure path. The server's own message is used when there is one.
    if (!reply.value().success)
        co_return APIError::serverErrorDetailed(
            200, reply.value().error.value_or(QStringLiteral("Company request was not accepted")), std::nullopt);
    co_return Done{};
}

QCoro::Task<Result<SearchIntentResponse, APIError>> searchIntent(APIClient &api, QString query)
{
    // As in the company search, text that cannot be encoded fails without a request.
    const auto encoded = FeedQueryBuilder::encodedSearch(query);
    if (!encoded)
        co_return APIError::invalidURL();
    auto replyTask = api.makeRequest<SearchIntentResponse>(QStringLiteral("/api/roleseek/search-intent?q=") + *encoded);
    auto reply = co_await replyTask;
    co_return reply;
}

QCoro::Task<Result<BulkCompanyResolutionResponse, APIError>> resolveBulkCompanies(APIClient &api, QString text)
{
    // The text travels in the body, so unlike the search queries it needs no URL encoding and has
    // no failure path before the request.
    QJsonObject body;
    body.insert(QStringLiteral("text"), text);
    auto replyTask = api.makeRequest<BulkCompanyResolutionResponse>(QStringLiteral("/api/roleseek/companies/resolve-bulk"),
                                                                     post(body));
    auto reply = co_await replyTask;
    co_return reply;
}

QCoro::Task<Result<ResumeScoringProgressResponse, APIError>> getResumeScoringProgress(APIClient &api)
{
    APIClient::RequestOptions options;
    // A poll must never be answered from a local cache.
    options.cachePolicy = QNetworkRequest::AlwaysNetwork;
    auto replyTask = api.makeRequest<ResumeScoringProgressResponse>(QStringLiteral("/api/roleseek/scoring-progress"),
                                                                     options);
    auto reply = co_await replyTask;
    co_return reply;
}

} // namespace CompanyEndpoints
