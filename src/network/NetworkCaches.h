#pragma once

#include "network/ConnectionsResponse.h"
#include "net/CacheStorage.h"
#include "net/ResponseCache.h"

// The people at a job's company a client keeps, by job id, for five minutes. A successful
// import or removal of the user's connections empties it, so that job detail asks afresh.
struct NetworkCaches : CacheStorage::Set
{
    static constexpr double connectionsCacheTTL = 300;

    ResponseCache<qint64, ConnectionsResponse> connectionsCache{connectionsCacheTTL};

    void resetCounts() override {}
    void resetAll() override { connectionsCache.clear(); }
};
