#pragma once

#include "companies/CompaniesResponse.h"
#include "jobs/ConnectionsResponse.h"
#include "jobs/JobDetailResponse.h"
#include "jobs/JobsResponse.h"
#include "jobs/RoleSeekCountsResponse.h"
#include "jobs/TrackerFocusResponse.h"
#include "jobs/TrackerSummaryResponse.h"
#include "net/ResponseCache.h"

#include <QString>

// Every response cache of the client, guarded as one value by the client's cache lock.
// Single-slot caches use the key 0.
struct CacheStorage
{
    static constexpr double countsCacheTTL = 120;
    static constexpr double jobDetailCacheTTL = 300;
    static constexpr double jobsFeedCacheTTL = 45;
    static constexpr double companiesListCacheTTL = 60;
    static constexpr double connectionsCacheTTL = 300;

    ResponseCache<int, TrackerSummaryResponse> summaryCache{countsCacheTTL};
    ResponseCache<QString, int> companiesCountCache{countsCacheTTL};
    ResponseCache<QString, int> favoriteCompaniesCountCache{countsCacheTTL};
    ResponseCache<int, TrackerFocusResponse> focusCache{countsCacheTTL};
    ResponseCache<qint64, JobDetailResponse> jobDetailCache{jobDetailCacheTTL};
    ResponseCache<QString, JobsResponse> jobsFeedCache{jobsFeedCacheTTL};
    ResponseCache<QString, CompaniesResponse> companiesListCache{companiesListCacheTTL};
    ResponseCache<QString, CompaniesResponse> favoriteCompaniesListCache{companiesListCacheTTL};
    ResponseCache<qint64, ConnectionsResponse> connectionsCache{connectionsCacheTTL};
    ResponseCache<QString, RoleSeekCountsResponse> roleSeekCountsCache{countsCacheTTL};

    // The inbox counts' generation: raised by every whole clearing of their cache.
    quint64 roleSeekCountsGeneration() const { return roleSeekCountsCache.generation(); }

    // Empties everything but the job details and the connections.
    void resetCountsCaches()
    {
        summaryCache.clear();
        focusCache.clear();
        companiesCountCache.clear();
        favoriteCompaniesCountCache.clear();
        companiesListCache.clear();
        favoriteCompaniesListCache.clear();
        jobsFeedCache.clear();
        roleSeekCountsCache.clear();
    }

    void resetAll()
    {
        resetCountsCaches();
        jobDetailCache.clear();
        connectionsCache.clear();
    }
};
