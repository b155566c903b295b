/*
 * Forwards each service call to the matching SearchFocusEndpoints function with the client held by
 * the service, adding no checks or state of its own. Results and errors come back unchanged. The
 * client is a reference and is used when a call starts and while it runs, so it must outlive the
 * service and its pending tasks.
 */
#include "preferences/SearchFocusProviding.h"

#include "preferences/SearchFocusEndpoints.h"

QCoro::Task<Result<QList<SearchFocus>, APIError>> APISearchFocusService::listSearchFocuses()
{
    auto task = SearchFocusEndpoints::listSearchFocuses(m_api);
    co_return co_await task;
}

QCoro::Task<Result<SearchFocus, APIError>> APISearchFocusService::createSearchFocus(QString name, QString query)
{
    auto task = SearchFocusEndpoints::createSearchFocus(m_api, name, query);
    co_return co_await task;
}

QCoro::Task<Result<SearchFocusJobsResponse, APIError>> APISearchFocusService::browseSearchFocusJobs(
    QList<qint64> focusIds, bool applyFilters, std::optional<NewJobsFilterSnapshot> filterSnapshot, int limit,
    int offset)
{
    auto task = SearchFocusEndpoints::browseSearchFocusJobs(m_api, focusIds, applyFilters, filterSnapshot, limit, offset);
    co_return co_await task;
}

QCoro::Task<Result<JobsResponse, APIError>> APISearchFocusService::browseRegularJobs(NewJobsFilterSnapshot filterSnapshot,
                                                                                      int limit, int offset)
{
    auto task = SearchFocusEndpoints::browseRegularJobs(m_api, filterSnapshot, limit, offset);
    co_return co_await task;
}
