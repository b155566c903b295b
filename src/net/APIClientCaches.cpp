#include "net/APIClient.h"

#include "core/Clock.h"
#include "core/UrlBuilder.h"

// Response caches and the coalesced inbox counts.

double APIClient::cacheNow() const { return m_clock->monotonicSeconds(); }

void APIClient::invalidateCountsCache()
{
    withCache([](CacheStorage &cache) { cache.resetCountsCaches(); });
}

void APIClient::invalidateRoleSeekCountsCache()
{
    withCache([](CacheStorage &cache) { cache.roleSeekCountsCache.clear(); });
}

void APIClient::invalidateRoleSeekCountsCacheEntry(const QString &workArrangements)
{
    const QString key = roleSeekCountsCacheKey(workArrangements);
    withCache([&](CacheStorage &cache) { cache.roleSeekCountsCache.remove(key); });
}

void APIClient::invalidateAllCaches()
{
    withCache([](CacheStorage &cache) { cache.resetAll(); });
}

void APIClient::invalidateCachedJobDetail(qint64 id)
{
    withCache([id](CacheStorage &cache) { cache.jobDetailCache.remove(id); });
}

std::optional<JobDetailResponse> APIClient::cachedJobDetail(qint64 id)
{
    const double now = cacheNow();
    return withCache([&](CacheStorage &cache) { return cache.jobDetailCache.fresh(id, now); });
}

QString APIClient::normalizedWorkArrangements(const QString &workArrangements)
{
    QStringList items;
    for (const QString &part : workArrangements.trimmed().split(u',')) {
        const QString item = part.trimmed().toLower();
        if (!item.isEmpty() && !items.contains(item))
            items.append(item);
    }
    items.sort();
    return items.join(u',');
}

QString APIClient::roleSeekCountsCacheKey(const QString &workArrangements)
{
    return QStringLiteral("wa:") + normalizedWorkArrangements(workArrangements);
}

QString APIClient::roleSeekCountsEndpoint(const QString &workArrangements)
{
    const QString normalized = normalizedWorkArrangements(workArrangements);
    QString endpoint = QStringLiteral("/api/roleseek/counts");
    if (normalized.isEmpty())
        return endpoint;
    // Each item is encoded; the commas between them stay literal.
    QStringList encoded;
    for (const QString &item : normalized.split(u','))
        encoded.append(QString::fromLatin1(UrlBuilder::encodeQueryComponent(item)));
    return endpoint + QStringLiteral("?workArrangements=") + encoded.join(u',');
}

QCoro::Task<Result<RoleSeekCountsResponse, APIError>> APIClient::getRoleSeekCounts(QString workArrangements,
                                                                                   bool forceRefresh)
{
    reconcileCachedAuthWithSharedState();
    const QString key = roleSeekCountsCacheKey(workArrangements);
    const double now = cacheNow();
    quint64 generation = 0;
    std::optional<RoleSeekCountsResponse> fresh;
    withCache([&](CacheStorage &cache) {
        generation = cache.roleSeekCountsGeneration();
        if (!forceRefresh)
            fresh = cache.roleSeekCountsCache.fresh(key, now);
    });
    if (fresh)
        co_return *fresh;

    QPointer<APIClient> self(this);
    const QString endpoint = roleSeekCountsEndpoint(workArrangements);
    const QString coalescingKey = QString::number(generation) + u':' + key;
    auto sharedTask = m_roleSeekCountsRequestCoordinator.run(
        coalescingKey, [self, endpoint, key, generation]() -> QCoro::Task<Result<RoleSeekCountsResponse, APIError>> {
            if (!self)
                co_return APIError::stale();
            auto fetchTask = self->makeRequest<RoleSeekCountsResponse>(endpoint);
            auto answer = co_await fetchTask;
            if (self && answer.ok() && answer.value().success && answer.value().counts) {
                const double storedAt = self->cacheNow();
                self->withCache([&](CacheStorage &cache) {
                    cache.roleSeekCountsCache.store(key, answer.value(), storedAt, generation);
                });
            }
            co_return answer;
        });
    auto result = co_await sharedTask;
    co_return result;
}
