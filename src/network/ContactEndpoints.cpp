/*
 * Builds the addresses and JSON bodies of the contact calls and hands them to the client, directly
 * for the two reads and through `postJson` for the two generated messages. Only the connections
 * call works with a cache: it looks there first, sends the request on a miss, and stores the reply
 * under the generation it saw before sending. That generation ties the two halves together,
 * because the cache can be emptied while the coroutine is suspended.
 */
#include "network/ContactEndpoints.h"

#include "core/UrlBuilder.h"
#include "network/JsonPost.h"
#include "network/NetworkCaches.h"

#include <QPointer>
#include <QStringList>

namespace ContactEndpoints {

namespace {

// Joins the job id and a last segment, so 42 and "referral-draft" give
// "/api/roleseek/jobs/42/referral-draft". `last` goes in as it is, without encoding, so it must
// already be fit for a path.
QString jobPath(qint64 jobId, QStringView last)
{
    return QStringLiteral("/api/roleseek/jobs/") + QString::fromLatin1(UrlBuilder::encodeSegment(QString::number(jobId)))
           + u'/' + last.toString();
}

// Percent-encoded text is plain ASCII, so reading the bytes as Latin-1 loses nothing.
QString encoded(const QString &value) { return QString::fromLatin1(UrlBuilder::encodeQueryComponent(value)); }

// Only the plain first page of a job, asked for by a job with a title, is worth keeping.
bool cacheable(const std::optional<QString> &jobTitle, const QString &search, qint64 page)
{
    return search.isEmpty() && page == 1 && jobTitle && !jobTitle->isEmpty();
}

} // namespace

QString connectionsEndpoint(qint64 jobId, const std::optional<QString> &jobTitle, const QString &search, qint64 page,
                            std::optional<qint64> perPage)
{
    // Collecting the pairs first lets the "?" appear only when there is at least one, with "&"
    // strictly between them. Job 42 with title "Engineer", no search, page 2 and 20 per page gives
    // "/api/roleseek/jobs/42/connections?jobTitle=Engineer&page=2&perPage=20".
    QStringList items;
    if (jobTitle && !jobTitle->isEmpty())
        items.append(QStringLiteral("jobTitle=") + encoded(*jobTitle));
    if (!search.isEmpty())
        items.append(QStringLiteral("search=") + encoded(search));
    // The first page is the one asked for without a "page" item; 0 and negative numbers are left
    // out in the same way.
    if (page >= 2)
        items.append(QStringLiteral("page=") + QString::number(page));
    if (perPage)
        items.append(QStringLiteral("perPage=") + QString::number(*perPage));
    const QString path = jobPath(jobId, u"connections");
    return items.isEmpty() ? path : path + u'?' + items.join(u'&');
}

QCoro::Task<Result<ConnectionsResponse, APIError>> getConnectionsAtCompany(APIClient &api, qint64 jobId,
                                                                           std::optional<QString> jobTitle,
                                                                           QString search, qint64 page,
                                                                           std::optional<qint64> perPage,
                                                                           CancellationToken cancel)
{
    // A sign-out or another account seen here empties the caches before they are read.
    api.reconcileCachedAuthWithSharedState();
    // Decided once and used for both the lookup and the store, so a search or a later page neither
    // reads nor replaces the job's entry, which has only the job id as its key.
    const bool useCache = cacheable(jobTitle, search, page);
    const double now = api.cacheNow();
    // Must be read before the request goes out: taken after the reply, it would already include a
    // clearing that happened in between, and the outdated page would be stored as current.
    quint64 generation = 0;
    std::optional<ConnectionsResponse> fresh;
    api.withCache([&](CacheStorage &caches) {
        auto &cache = caches.of<NetworkCaches>().connectionsCache;
        generation = cache.generation();
        if (useCache)
            fresh = cache.fresh(jobId, now);
    });
    // A hit ends the call here, before any request is built; `fresh` is the coroutine's own value,
    // so it is used outside `withCache`.
    if (fresh)
        co_return *fresh;

    // The client may be destroyed while the reply is awaited, which leaves the `api` reference
    // dangling. The pointer turns null in that case, so after the await the client is reached only
    // through `self`; the reply is still returned.
    QPointer<APIClient> self(&api);
    APIClient::RequestOptions options;
    options.cancel = std::move(cancel);
    auto call = api.makeRequest<ConnectionsResponse>(connectionsEndpoint(jobId, jobTitle, search, page, perPage),
                                                     std::move(options));
    auto reply = co_await call;
    // A page the server marked as failed is handed on but never served again. An import,
    // a removal or a sign-out while the request was out raised the generation: nothing is kept.
    if (self && useCache && reply.ok() && reply.value().success) {
        // The clock is read again, so the entry's age counts from the arrival of the reply and not
        // from the start of a slow request.
        const double storedAt = self->cacheNow();
        self->withCache([&](CacheStorage &caches) {
            caches.of<NetworkCaches>().connectionsCache.store(jobId, reply.value(), storedAt, generation);
        });
    }
    co_return reply;
}

// Uses no cache of its own and passes the reply on as it came, errors included.
QCoro::Task<Result<HiringManagerResponse, APIError>> getHiringManager(APIClient &api, qint64 jobId,
                                                                      CancellationToken cancel)
{
    APIClient::RequestOptions options;
    options.cancel = std::move(cancel);
    auto call = api.makeRequest<HiringManagerResponse>(jobPath(jobId, u"hiring-manager"), std::move(options));
    co_return co_await call;
}

// Not a coroutine itself: it fills the body at once and returns the task of `postJson`, which
// takes the address and the body by value, so nothing in that task refers to this function's
// parameters except the client.
QCoro::Task<Result<OutreachResponse, APIError>> generateOutreach(APIClient &api, qint64 jobId, QString contactName,
                                                                 std::optional<QString> contactTitle,
                                                                 QString companyName, QString jobTitle,
                                                                 QString templateType,
                                                                 std::optional<QString> contactLinkedinUrl)
{
    QJsonObject body{{QStringLiteral("jobId"), jobId},
                     {QStringLiteral("contactName"), contactName},
                     {QStringLiteral("companyName"), companyName},
                     {QStringLiteral("jobTitle"), jobTitle},
                     {QStringLiteral("template"), templateType}};
    // A missing value leaves the key out altogether and does not send a JSON null.
    if (contactTitle)
        body.insert(QStringLiteral("contactTitle"), *contactTitle);
    if (contactLinkedinUrl)
        body.insert(QStringLiteral("contactLinkedinUrl"), *contactLinkedinUrl);
    return postJson<OutreachResponse>(api, QStringLiteral("/api/roleseek/outreach/generate"), std::move(body));
}

// The job id travels in the path only; the body names the contact and the table it comes from.
// Like `generateOutreach`, it returns the task of `postJson` without awaiting it.
QCoro::Task<Result<ReferralDraftResponse, APIError>> generateReferralDraft(APIClient &api, qint64 jobId,
                                                                           qint64 contactId, QString sourceTable,
                                                                           std::optional<QString> templateOverride)
{
    QJsonObject body{{QStringLiteral("contactId"), contactId}, {QStringLiteral("sourceTable"), sourceTable}};
    if (templateOverride)
        body.insert(QStringLiteral("templateOverride"), *templateOverride);
    return postJson<ReferralDraftResponse>(api, jobPath(jobId, u"referral-draft"), std::move(body));
}

} // namespace ContactEndpoints
