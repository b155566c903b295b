#pragma once

#include "jobs/JobDetailResponse.h"
#include "jobs/JobsResponse.h"
#include "jobs/RoleSeekCountsResponse.h"
#include "core/SingleFlight.h"
#include "net/APIError.h"
#include "net/CacheStorage.h"
#include "net/ResponseCache.h"

// The job feed pages, job details and inbox counts a client keeps.
struct JobCaches : CacheStorage::Set
{
    ResponseCache<qint64, JobDetailResponse> jobDetailCache{CacheStorage::jobDetailCacheTTL};
    ResponseCache<QString, JobsResponse> jobsFeedCache{CacheStorage::jobsFeedCacheTTL};
    ResponseCache<QString, RoleSeekCountsResponse> roleSeekCountsCache{CacheStorage::countsCacheTTL};

    // The inbox counts' generation: raised by every whole clearing of their cache.
    quint64 roleSeekCountsGeneration() const { return roleSeekCountsCache.generation(); }

    void resetCounts() override
    {
        jobsFeedCache.clear();
        roleSeekCountsCache.clear();
    }

    void resetAll() override
    {
        resetCounts();
        jobDetailCache.clear();
    }
};

// One inbox-counts request per work-arrangement key at a time, per client.
struct RoleSeekCountsRequests
{
    SingleFlight<QString, Result<RoleSeekCountsResponse, APIError>> coordinator;
};
