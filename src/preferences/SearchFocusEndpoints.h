/*
 * Declares the search focus requests as coroutines that report failure through Result. Parameters
 * other than the client are taken by value, so they survive suspension. The client is held by
 * reference and must outlive each task.
 */
#pragma once

#include "jobs/JobsResponse.h"
#include "jobs/NewJobsFilterSnapshot.h"
#include "preferences/SearchFocus.h"
#include "preferences/SearchFocusJobsResponse.h"
#include "net/APIClient.h"

// Search focuses: listing, creating and browsing their jobs.
namespace SearchFocusEndpoints {

QCoro::Task<Result<QList<SearchFocus>, APIError>> listSearchFocuses(APIClient &api);
QCoro::Task<Result<SearchFocus, APIError>> createSearchFocus(APIClient &api, QString name, QString query);
QCoro::Task<Result<SearchFocusJobsResponse, APIError>> browseSearchFocusJobs(APIClient &api, 
    QList<qint64> focusIds, bool applyFilters, std::optional<NewJobsFilterSnapshot> filterSnapshot, int limit,
    int offset);
// Takes a snapshot that is required, where browseSearchFocusJobs accepts none, because this page
// is defined by the filters alone.
QCoro::Task<Result<JobsResponse, APIError>> browseRegularJobs(APIClient &api, NewJobsFilterSnapshot filterSnapshot, int limit,
    int offset);
// The focus browse query, without the leading "?".
QString searchFocusBrowseQuery(const QList<qint64> &focusIds, bool applyFilters,
    const std::optional<NewJobsFilterSnapshot> &filterSnapshot, int limit,
    int offset);

} // namespace SearchFocusEndpoints
