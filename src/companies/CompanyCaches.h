/*
 * Keeps four caches keyed by string, lists and counts for all companies and for favourites, with
 * one lifetime for lists and another for counts.
 */
#pragma once

#include "companies/CompaniesResponse.h"
#include "net/CacheStorage.h"
#include "net/ResponseCache.h"

// The company lists and counts a client keeps, for all companies and for favourites.
struct CompanyCaches : CacheStorage::Set
{
    ResponseCache<QString, int> companiesCountCache{CacheStorage::countsCacheTTL};
    ResponseCache<QString, int> favoriteCompaniesCountCache{CacheStorage::countsCacheTTL};
    ResponseCache<QString, CompaniesResponse> companiesListCache{CacheStorage::companiesListCacheTTL};
    ResponseCache<QString, CompaniesResponse> favoriteCompaniesListCache{CacheStorage::companiesListCacheTTL};

    // Lists go too, since counts are taken from them: a stale list would refill a cleared count.
    void resetCounts() override
    {
        companiesCountCache.clear();
        favoriteCompaniesCountCache.clear();
        companiesListCache.clear();
        favoriteCompaniesListCache.clear();
    }

    void resetAll() override { resetCounts(); }
};
