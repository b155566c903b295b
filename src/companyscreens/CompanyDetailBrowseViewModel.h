/*
 * Declares the view model that QML binds to for one company's job list. Views read properties and
 * write the company, search text or selected functions; those last two writes schedule a reload,
 * while start, retry, requestMore and submitSearch ask for loads directly. Results come back
 * through a few shared signals, so one jobsChanged refreshes the totals, paging state, error and
 * function menu together. The loading state lives in private fields that the static coroutines
 * reach through a QPointer, which lets a load outlive the object without touching it.
 */
#pragma once

#include "companies/CompanyFavoriteController.h"
#include "companies/CompanyListItem.h"
#include "core/Cancellation.h"
#include "core/KeyedListModel.h"
#include "core/TaskHandle.h"
#include "jobs/JobFeedFilters.h"
#include "jobs/JobFunction.h"
#include "jobs/JobPosting.h"
#include "jobs/JobsResponse.h"
#include "preferences/DiscoveryChildLocations.h"
#include "preferences/JobPreferences.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class APIClient;
class BrowseFilterState;
class Clock;

// The job list of one company in the detail pane: its open jobs, newest first, in pages of
// 50 under the browse filters and the pane's own function filter and search, with the two
// totals the header shows and the pane's star. Loads are serialised: a reset asked for
// during a load runs after it. Main thread only.
class CompanyDetailBrowseViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap company READ companyMap WRITE setCompanyMap NOTIFY companyChanged FINAL)
    // The jobs shown (loaded and matching the pane's search), changed row by row.
    Q_PROPERTY(RowListModel *jobRows READ jobRowsModel CONSTANT FINAL)
    Q_PROPERTY(quint64 jobsVersion READ jobsVersion NOTIFY jobsChanged FINAL)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY loadingChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY jobsChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY jobsChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchTextFromView NOTIFY searchTextChanged FINAL)
    Q_PROPERTY(QVariant matchingCount READ matchingCountValue NOTIFY jobsChanged FINAL)
    Q_PROPERTY(QVariant totalCount READ totalCountValue NOTIFY jobsChanged FINAL)
    Q_PROPERTY(QVariantList functionDistribution READ functionDistribution NOTIFY companyChanged FINAL)
    Q_PROPERTY(qint64 functionTotal READ functionTotal NOTIFY companyChanged FINAL)
    Q_PROPERTY(QStringList selectedFunctions READ selectedFunctionNames WRITE setSelectedFunctionNames NOTIFY selectedFunctionsChanged FINAL)
    Q_PROPERTY(QStringList availableFunctions READ availableFunctionNames NOTIFY jobsChanged FINAL)
    Q_PROPERTY(QString filterSummary READ filterSummary NOTIFY browseFiltersChanged FINAL)
    Q_PROPERTY(QString savedLocationSummary READ savedLocationSummary NOTIFY browseFiltersChanged FINAL)
    Q_PROPERTY(CompanyFavoriteController *favorite READ favorite CONSTANT FINAL)
public:
    // What the model takes from outside. Members left empty are filled in by the constructor
    // before first use. The pointers are not owned and must stay valid as long as the model uses
    // them.
    struct Dependencies
    {
        APIClient *apiClient = nullptr;              // none: the shared client
        BrowseFilterState *browseFilters = nullptr;  // none: the shared filters
        std::function<JobPreferences()> preferences; // none: the store's
        Clock *clock = nullptr;
        std::function<void()> recordCompanyStarred;  // none: the shared store's
    };

    explicit CompanyDetailBrowseViewModel(QObject *parent = nullptr);
    // Sets up the star, the row model and the filter connections, then shows the company. Jobs are
    // requested only once a load is started.
    CompanyDetailBrowseViewModel(const CompanyListItem &company, Dependencies dependencies, QObject *parent = nullptr);
    ~CompanyDetailBrowseViewModel() override;

    static constexpr int pageSize = 50;

    const std::optional<CompanyListItem> &company() const { return m_company; }
    void setCompany(const CompanyListItem &company);
    const QList<JobPosting> &jobs() const { return m_jobs; }
    // The loaded jobs that match the search locally; with no search it equals jobs().
    QList<JobPosting> visibleJobs() const;
    quint64 jobsVersion() const { return m_jobsVersion; }
    bool isLoading() const { return m_isLoading; }
    bool isLoadingMore() const { return m_isLoadingMore; }
    bool hasMore() const { return m_hasMore; }
    // Empty after a response has been applied and at the start of each reset; a failed load fills
    // it.
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    // Jobs matching all filters, functions and search included. It can be empty, which totals
    // shown in QML see as an invalid QVariant and not as 0.
    std::optional<qint64> matchingCount() const { return m_matchingCount; }
    // Jobs under the browse filters alone, without functions and search.
    std::optional<qint64> totalCount() const { return m_totalCount; }
    QList<JobFunction> availableFunctions() const { return m_availableFunctions; }
    QString searchText() const { return m_searchText; }
    // Stores the text and narrows the rows through the signal, but schedules no server request;
    // setSearchTextFromView adds that.
    void setSearchText(const QString &text) { m_searchText = text; emit searchTextChanged(); }
    CompanyFavoriteController *favorite() const { return m_favorite; }

    // The returned tasks are already running, as QCoro tasks start when called and go on if the
    // task object is dropped. Await one only to learn when it ends.
    QCoro::Task<> loadIfNeeded();
    // If a load is already running this only queues a reset, and the returned task ends before the
    // queued reload does.
    QCoro::Task<> reload(bool forceTotalRefresh = false);
    QCoro::Task<> loadMore();
    void scheduleSearchRefresh();
    void scheduleFilterRefresh();
    QString structuralKey(const DiscoveryChildLocations &childLocations) const;

    // For QML.
    QVariantMap companyMap() const;
    // The QML write for company; unlike setCompany it ignores an equal company.
    void setCompanyMap(const QVariantMap &company);
    RowListModel *jobRowsModel() const { return m_jobRows; }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    QVariant matchingCountValue() const { return m_matchingCount ? QVariant(*m_matchingCount) : QVariant(); }
    QVariant totalCountValue() const { return m_totalCount ? QVariant(*m_totalCount) : QVariant(); }
    QVariantList functionDistribution() const;
    qint64 functionTotal() const;
    QStringList selectedFunctionNames() const;
    // The function menu's write: recorded, stored, and reloaded after the filter debounce.
    void setSelectedFunctionNames(const QStringList &raw);
    QStringList availableFunctionNames() const;
    // "Showing Full-Time in United States".
    QString filterSummary() const;
    // The saved states or provinces the regions narrow to; empty when none.
    QString savedLocationSummary() const;
    void setSearchTextFromView(const QString &text);
    // Shows the company the sidebar model has selected; false when there is none.
    Q_INVOKABLE bool showSelectedCompanyOf(QObject *sidebar);
    Q_INVOKABLE void start();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void requestMore();
    // What the screen reports as the user works it.
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void recordJobOpened(qint64 jobId);
    Q_INVOKABLE void recordChartInteraction(bool opened);

signals:
    void companyChanged();
    // Also announces paging, error, totals and the available functions, so those fields must be
    // updated before it is emitted.
    void jobsChanged();
    void loadingChanged();
    void searchTextChanged();
    void selectedFunctionsChanged();
    void browseFiltersChanged();

private:
    JobFeedFilters pageFilters(const DiscoveryChildLocations &childLocations, qint64 offset) const;
    DiscoveryChildLocations childLocationsForRequest(bool reset);
    std::optional<QString> normalizedSearchQuery() const;
    QStringList requestedJobFunctions() const;
    bool beginResetLoad(bool forceTotalRefresh);
    std::optional<bool> finishResetLoad();
    std::optional<bool> finishPaginationLoad();
    void applyJobsResponse(const JobsResponse &response, bool reset);
    void applyFailure(const std::optional<JobsResponse> &response, bool reset, bool snapshotShown);
    void recomputeAvailableFunctions();
    void refreshJobRows();
    void scheduleReload(std::chrono::milliseconds delay);
    void runQueuedReset(std::optional<bool> force);
    void followBrowseFilters();
    void recordFilterChange(const QString &type, QStringList values);
    void track(const QString &event, QVariantMap properties) const;

    // These three are static because a coroutine member function would keep a bare this across its
    // waits. The arguments are taken by value so that they live in the coroutine itself.
    static QCoro::Task<> fetch(QPointer<CompanyDetailBrowseViewModel> self, bool reset, bool forceTotalRefresh);
    static QCoro::Task<> refreshStructuralTotal(QPointer<CompanyDetailBrowseViewModel> self,
                                                DiscoveryChildLocations childLocations, QString key);
    static QCoro::Task<> runDebouncedReload(QPointer<CompanyDetailBrowseViewModel> self, Clock *clock,
                                            std::chrono::milliseconds delay, CancellationToken token);

    Dependencies m_deps;
    // Empty only after the default constructor and before the first setCompany. Nothing loads in
    // that state.
    std::optional<CompanyListItem> m_company;
    QList<JobPosting> m_jobs;
    // Goes up by one with each applied response, a cached snapshot included.
    quint64 m_jobsVersion = 0;
    // This and m_isLoadingMore are never true together: a reset starts only when both are false,
    // and loadMore declines when either is true.
    bool m_isLoading = false;
    bool m_isLoadingMore = false;
    bool m_hasMore = false;
    std::optional<QString> m_errorMessage;
    // Kept as typed, spaces included; trimming happens where the query is used.
    QString m_searchText;
    // Empty means no function filter, not that no function is allowed.
    QSet<JobFunction> m_selectedFunctions;
    QList<JobFunction> m_availableFunctions;
    // The saved locations used by the last reset, kept so that further pages ask for the same
    // list.
    DiscoveryChildLocations m_activeChildLocations;
    std::optional<qint64> m_matchingCount;
    std::optional<qint64> m_totalCount;
    // Where the next page begins in the server's list. It can exceed the number of jobs in m_jobs,
    // because skipped duplicates count too.
    qint64 m_currentOffset = 0;
    bool m_hasLoaded = false;
    // The structuralKey that m_totalCount was last fetched or set for by refreshStructuralTotal. A
    // match lets an unforced reset skip the count request.
    QString m_structuralTotalCacheKey;
    // Three states: empty for no waiting reset, false for a plain one, true for one that must also
    // refresh the total.
    std::optional<bool> m_queuedResetForceTotalRefresh;
    TaskHandle m_reloadTask;
    // Created once in the constructor and owned as a child object. A new company resets it instead
    // of replacing it, which the CONSTANT property relies on.
    CompanyFavoriteController *m_favorite = nullptr;
    // Also one object for the model's lifetime; rows are matched by job id.
    KeyedListModel<QVariantMap, qint64> *m_jobRows = nullptr;
};
