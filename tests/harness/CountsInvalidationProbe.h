#pragma once

#include "net/APIClient.h"
#include "net/CacheStorage.h"

// Counts how often a client clears its counts caches: a cache set of its own that notes
// every reset, installed beside the real ones.
class CountsInvalidationProbe
{
public:
    explicit CountsInvalidationProbe(APIClient &client) : m_client(client)
    {
        m_client.withCache([](CacheStorage &cache) { cache.of<Counter>().resets = 0; });
    }
    int count() const
    {
        return m_client.withCache([](CacheStorage &cache) { return cache.of<Counter>().resets; });
    }

private:
    struct Counter final : CacheStorage::Set
    {
        int resets = 0;
        void resetCounts() override { ++resets; }
        void resetAll() override { ++resets; }
    };
    APIClient &m_client;
};
