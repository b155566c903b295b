#pragma once

#include "core/Result.h"
#include "jobs/JobsResponse.h"
#include "jobs/NewJobsFilterSnapshot.h"
#include "net/APIError.h"
#include "preferences/SearchFocus.h"
#include "preferences/SearchFocusJobsResponse.h"

#include <QCoroTask>

#include <QList>
#include <QString>

#include <optional>

class APIClient;

// The search focus server as the workspace reaches it: its focus list, creation and the two
// kinds of job page. The workspace holds one and reaches the backend only through it.
class SearchFocusProviding
{
public:
    virtual ~SearchFocusProviding() = default;

    virtual QCoro::Task<Result<QList<SearchFocus>, APIError>> listSearchFocuses() = 0;
    virtual QCoro::Task<Result<SearchFocus, APIError>> createSearchFocus(QString name, QString query) = 0;
    virtual QCoro::Task<Result<SearchFocusJobsResponse, APIError>> browseSearchFocusJobs(
        QList<qint64> focusIds, bool applyFilters, std::optional<NewJobsFilterSnapshot> filterSnapshot, int limit,
        int offset) = 0;
    virtual QCoro::Task<Result<JobsResponse, APIError>> browseRegularJobs(NewJobsFilterSnapshot filterSnapshot,
                                                                           int limit, int offset) = 0;
};

// The server reached through the shared client's search focus endpoints.
class APISearchFocusService final : public SearchFocusProviding
{
public:
    explicit APISearchFocusService(APIClient &api) : m_api(api) {}

    QCoro::Task<Result<QList<SearchFocus>, APIError>> listSearchFocuses() override;
    QCoro::Task<Result<SearchFocus, APIError>> createSearchFocus(QString name, QString query) override;
    QCoro::Task<Result<SearchFocusJobsResponse, APIError>> browseSearchFocusJobs(
        QList<qint64> focusIds, bool applyFilters, std::optional<NewJobsFilterSnapshot> filterSnapshot, int limit,
        int offset) override;
    QCoro::Task<Result<JobsResponse, APIError>> browseRegularJobs(NewJobsFilterSnapshot filterSnapshot, int limit,
                                                                   int offset) override;

private:
    APIClient &m_api;
};
