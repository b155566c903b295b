/*
 * Declares the company calls as free functions that take the client by reference and keep no state
 * of their own; caches and the queue of favourite writes live with the client. The coroutines take
 * their other arguments by value, so callers may pass temporaries, while the two snapshot
 * functions answer at once from the cache.
 */
#pragma once

#include "companies/BulkCompanyResolutionResponse.h"
#include "companies/CompaniesResponse.h"
#include "companies/CompanyFavoriteResponse.h"
#include "companies/CompanySearchResponse.h"
#include "companies/SearchIntentResponse.h"
#include "jobs/CompanyDiscoveryFilters.h"
#include "jobs/JobDistributionResponse.h"
#include "jobs/ResumeScoringProgressResponse.h"
#include "net/APIClient.h"

// The company endpoints over the shared client: lists, counts and their caches, search,
// favourites, requests, bulk resolution and scoring progress.
namespace CompanyEndpoints {

// A forced refresh bypasses the cached list but still replaces it on success.
QCoro::Task<Result<CompaniesResponse, APIError>> getCompanies(APIClient &api, CompanyDiscoveryFilters filters,
    bool forceRefresh = false);
QCoro::Task<Result<CompaniesResponse, APIError>> getFavoriteCompanies(APIClient &api, CompanyDiscoveryFilters filters,
    bool forceRefresh = false);
// Empty means no fresh entry, which is not the same as an empty company list.
std::optional<CompaniesResponse> getCachedCompaniesSnapshot(APIClient &api, const CompanyDiscoveryFilters &filters);
std::optional<CompaniesResponse> getCachedFavoriteCompaniesSnapshot(APIClient &api, const CompanyDiscoveryFilters &filters);
// Counts ignore internship levels.
QCoro::Task<Result<int, APIError>> getCachedCompaniesCount(APIClient &api, CompanyDiscoveryFilters filters);
QCoro::Task<Result<int, APIError>> getCachedFavoriteCompaniesCount(APIClient &api, CompanyDiscoveryFilters filters);
// The limit is held between 1 and 200, and a negative offset becomes 0.
QCoro::Task<Result<CompanySearchResponse, APIError>> searchCompanies(APIClient &api, QString query, CompanyDiscoveryFilters filters,
    int limit, int offset);
// The optional arguments are left out of the query when absent or empty.
QCoro::Task<Result<JobDistributionResponse, APIError>> getJobDistribution(APIClient &api, 
    QString locationFilter, QString jobModality, std::optional<QStringList> jobFunctions,
    std::optional<QStringList> internshipLevels, std::optional<QString> workArrangements);
// Calls for the same company are sent one after another, in the order they were made.
QCoro::Task<Result<CompanyFavoriteResponse, APIError>> setCompanyFavorite(APIClient &api, qint64 companyId, bool isFavorite);
QCoro::Task<Outcome<APIError>> requestCompany(APIClient &api, QString name, std::optional<QString> url,
    std::optional<QString> notes);
QCoro::Task<Result<SearchIntentResponse, APIError>> searchIntent(APIClient &api, QString query);
QCoro::Task<Result<BulkCompanyResolutionResponse, APIError>> resolveBulkCompanies(APIClient &api, QString text);
QCoro::Task<Result<ResumeScoringProgressResponse, APIError>> getResumeScoringProgress(APIClient &api);

} // namespace CompanyEndpoints
