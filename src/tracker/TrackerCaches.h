#pragma once

#include "net/CacheStorage.h"
#include "net/ResponseCache.h"
#include "tracker/TrackerFocusResponse.h"
#include "tracker/TrackerSummaryResponse.h"

// The tracker summary and focus queue a client keeps for two minutes. Both count as counts:
// every status change or tracker mutation empties them.
struct TrackerCaches : CacheStorage::Set
{
    static constexpr double ttlSeconds = 120;

    // One slot each; the key is always 0.
    ResponseCache<int, TrackerSummaryResponse> summaryCache{ttlSeconds};
    ResponseCache<int, TrackerFocusResponse> focusCache{ttlSeconds};

    void resetCounts() override
    {
        summaryCache.clear();
        focusCache.clear();
    }

    void resetAll() override { resetCounts(); }
};
