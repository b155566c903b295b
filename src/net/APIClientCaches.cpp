/*
 * Supplies a monotonic time, which wall-clock changes cannot move, and resets either the counts
 * caches or every cache through withCache.
 */
#include "net/APIClient.h"

#include "core/Clock.h"
#include "core/UrlBuilder.h"

// Response caches and the coalesced inbox counts.

double APIClient::cacheNow() const { return m_clock->monotonicSeconds(); }

void APIClient::invalidateCountsCache()
{
    withCache([](CacheStorage &cache) { cache.resetCountsCaches(); });
}

void APIClient::invalidateAllCaches()
{
    withCache([](CacheStorage &cache) { cache.resetAll(); });
}
