#pragma once

#include "analytics/InboxReliabilityOutcome.h"
#include "analytics/InboxReliabilitySurface.h"
#include "core/Cancellation.h"
#include "core/SharedTask.h"
#include "core/TaskHandle.h"
#include "jobs/JobAction.h"
#include "jobs/JobFeedFilters.h"
#include "jobs/JobPosting.h"
#include "jobs/JobSort.h"
#include "jobs/JobStatusFilter.h"
#include "jobs/JobsResponse.h"
#include "net/APIError.h"
#include "sidebar/SidebarCountState.h"
#include "ui/ResourceRevealCoordination.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class APIClient;
class AnalyticsService;
class AppState;
class ApplyConfirmationCoordinator;
class BrowseFilterState;
class Clock;
class InternalDiagnosticsService;
class JobPreferences;

// The feed of one inbox folder as the job list shows it: the rows in server order, the
// query that produced them, paging, the best-match subset, the folder count handed in by
// the sidebar and the bookkeeping of optimistic triage.
//
// Late answers are recognised by generation counters: every load, page, count and reveal
// captures the load and mutation generations when it starts and applies nothing once
// either moved. Every task is owned by the model and cancelled when it goes; a task holds
// the model through a QPointer and ends at its next check. Main thread only.
class JobFeedViewModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int count READ rowCountValue NOTIFY jobsVersionChanged FINAL)
    Q_PROPERTY(quint64 jobsVersion READ jobsVersion NOTIFY jobsVersionChanged FINAL)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY indicatorsChanged FINAL)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY indicatorsChanged FINAL)
    Q_PROPERTY(bool isSilentRevalidation READ isSilentRevalidation NOTIFY indicatorsChanged FINAL)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY indicatorsChanged FINAL)
    // The next page failed, or came back empty, where the list stands now (same load, same
    // offset): asked again only when the last row comes into view anew, never by a change of
    // state alone.
    Q_PROPERTY(bool nextPageFailed READ nextPageFailed NOTIFY indicatorsChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY pagingChanged FINAL)
    Q_PROPERTY(QVariant total READ totalValue NOTIFY pagingChanged FINAL)
    Q_PROPERTY(bool hasLoadedSuccessfully READ hasLoadedSuccessfully NOTIFY pagingChanged FINAL)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY pagingChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
    // Raw values: "new", "checkLater" … for the folder; "newest" or "match" for the sort.
    Q_PROPERTY(QString statusFilter READ statusFilterValue WRITE setStatusFilterValue NOTIFY statusFilterChanged FINAL)
    Q_PROPERTY(QString sortOrder READ sortOrderValue WRITE setSortOrderValue NOTIFY sortOrderChanged FINAL)
    Q_PROPERTY(bool favoriteCompaniesOnly READ favoriteCompaniesOnly WRITE setFavoriteCompaniesOnly NOTIFY favoriteCompaniesOnlyChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessageValue NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(QString bestMatchCountResolution READ bestMatchCountResolutionValue NOTIFY pagingChanged FINAL)

public:
    enum class LoadDisposition { Succeeded, Failed, StaleDropped };
    enum class BestMatchCountResolution { Exact, DegradedCountUnavailable };

    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        CompanyNameRole,
        LogoUrlRole,
        JobFunctionRole,
        JobFunctionColorRole,
        LocationLabelRole,
        DateTextRole,
        MatchScoreRole,
        MatchScoreColorRole,
        UserStatusRole,
        FundingBadgeRole,
        AcceleratorBadgeRole,
        IsNewRole,
        JobUrlRole,
        // Whether the link gate opens the job's address: its menu offers no opening it refuses.
        OpensListingRole,
        AccessibilityLabelRole,
        PendingRemovalRole,
    };

    struct LoadOptions
    {
        bool reset = false;
        bool preserveCurrentSnapshot = false;
        bool coordinateReveal = true;
        bool isReconciliationRetry = false;
        bool useCachedSnapshot = true;
    };

    using ArriveAtReveal = std::function<QCoro::Task<>(ResourceRevealRequestID, ResourceRevealKind)>;

    // What a list's query is made of besides the filters the whole app shares (the
    // preferences and the browse filters): its folder, order, favourites switch and search.
    struct Scope
    {
        JobStatusFilter status = JobStatusFilter::All;
        JobSort sort = JobSort::Newest;
        bool favoriteCompaniesOnly = false;
        QString searchText;
    };

    struct Dependencies
    {
        // Each none: the shared instance.
        APIClient *apiClient = nullptr;
        AppState *appState = nullptr;
        ApplyConfirmationCoordinator *applyConfirmation = nullptr;
        InternalDiagnosticsService *diagnostics = nullptr;
        AnalyticsService *analytics = nullptr;
        BrowseFilterState *browseFilters = nullptr;
        Clock *clock = nullptr;
        // None: the shared reveal coordination.
        ArriveAtReveal arriveAtReveal;
    };

    static constexpr int pageSize = 40;
    static constexpr int bestMatchFetchSize = 220;
    static QString reconciliationMessage();

    explicit JobFeedViewModel(QObject *parent = nullptr);
    explicit JobFeedViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~JobFeedViewModel() override;

    // --- list model ---
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int rowCountValue() const { return int(m_jobs.size()); }

    // --- state ---
    const QList<JobPosting> &jobs() const { return m_jobs; }
    // The rows' ids, in row order: found without walking the (large) job records.
    const QList<qint64> &jobIds() const { return m_jobIds; }
    quint64 jobsVersion() const { return m_jobsVersion; }
    bool isLoading() const { return m_isLoading; }
    bool isRefreshing() const { return m_isRefreshing; }
    bool isSilentRevalidation() const { return m_isSilentRevalidation; }
    bool isLoadingMore() const { return m_isLoadingMore; }
    bool nextPageFailed() const;
    bool hasMore() const { return m_hasMore; }
    std::optional<qint64> total() const { return m_total; }
    bool hasLoadedSuccessfully() const { return m_hasLoadedSuccessfully; }
    int currentPage() const { return m_currentPage; }
    qint64 wireRowsLoaded() const { return m_wireRowsLoaded; }
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    JobStatusFilter statusFilter() const { return m_statusFilter; }
    void setStatusFilter(JobStatusFilter filter);
    JobSort sortOrder() const { return m_sortOrder; }
    void setSortOrder(JobSort sort);
    bool favoriteCompaniesOnly() const { return m_favoriteCompaniesOnly; }
    void setFavoriteCompaniesOnly(bool on);
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    BestMatchCountResolution bestMatchCountResolution() const { return m_bestMatchCountResolution; }
    std::optional<qint64> exactSelectedFolderCount() const { return m_exactSelectedFolderCount; }
    std::optional<SidebarCountState> selectedFolderCountState() const { return m_selectedFolderCountState; }
    std::optional<qint64> scopedBestMatchExactCount() const { return m_scopedBestMatchExactCount; }
    const QList<JobPosting> &bestMatchCandidates() const { return m_bestMatchCandidates; }
    bool isBestMatchSubsetMode() const;
    bool usesScopedBestMatchCount() const;
    bool isWorkflowFolder() const;
    bool needsPostMutationRefresh() const { return m_needsPostMutationRefresh; }
    int pendingOptimisticMutationCount(qint64 jobId) const { return m_pendingOptimisticMutationCounts.value(jobId); }
    quint64 loadGeneration() const { return m_loadGeneration; }
    quint64 mutationGeneration() const { return m_mutationGeneration; }
    bool hasAttemptedEmptyReconciliation() const { return m_hasAttemptedEmptyReconciliation; }
    // Ids of the removal buffer, oldest first.
    QList<qint64> revertBufferIds() const;
    std::optional<int> indexOfJob(qint64 jobId) const;
    // A detail prefetch of this model is warming the client's cache for `jobId` (sent, or
    // due once the ones before it in its batch are answered).
    bool prefetchesDetail(qint64 jobId) const { return m_detailPrefetchIds.contains(jobId); }
    // The feed query as a load would send it now (offset 0).
    JobFeedFilters feedQuery() const;
    // The query a list of `scope` sends over these shared filters (offset 0).
    static JobFeedFilters feedQuery(const Scope &scope, const JobPreferences &preferences,
                                    const BrowseFilterState &browseFilters);
    static bool isBestMatchSubset(JobStatusFilter status, JobSort sort);

    // --- scope and reloads ---
    void prepareForScopeChange();
    void reloadIfStale();
    QCoro::Task<> refresh();
    QCoro::Task<> retryAfterFailure();
    void debouncedRefresh();
    QCoro::Task<LoadDisposition> loadJobs(LoadOptions options);
    QCoro::Task<> loadMore();

    // --- folder count and reveal ---
    void configureReveal(std::optional<ResourceRevealRequestID> requestID);
    void setSelectedFolderCountState(std::optional<SidebarCountState> state);
    void setExactSelectedFolderCount(std::optional<qint64> count);
    QCoro::Task<> reconcileExactFolderCountIfNeeded();

    // --- triage ---
    QCoro::Task<> performAction(JobAction action, JobPosting job);
    bool bufferForRemovalIfNeeded(qint64 jobId, std::optional<JobUserStatus> newStatus, bool isOptimistic);
    void commitRemoval(qint64 jobId);
    bool handleExternalStatusChange(qint64 jobId, std::optional<JobUserStatus> newStatus,
                                    std::optional<JobUserStatus> previousStatus, bool previousStatusKnown,
                                    bool isOptimistic);
    QCoro::Task<bool> handleOptimisticMutationSettled(qint64 jobId);
    void revertRemoval(qint64 jobId);
    void revertInPlaceStatus(qint64 jobId, const QString &previousStatusRaw);
    bool restoreRemovedJob(qint64 jobId, std::optional<JobUserStatus> restoredStatus);
    // The list's fade of a departing row; drawn through PendingRemovalRole.
    void setPendingRemoval(qint64 jobId, bool pending);
    bool isPendingRemoval(qint64 jobId) const { return m_pendingRemovals.contains(jobId); }

    // --- QML faces: each starts the operation and returns at once ---
    Q_INVOKABLE void startLoad();
    Q_INVOKABLE void startRefresh();
    Q_INVOKABLE void startRetryAfterFailure();
    Q_INVOKABLE void startLoadMore();
    Q_INVOKABLE QVariantMap jobAt(int row) const;
    Q_INVOKABLE int rowOfJob(const QVariant &jobId) const;

    QVariant totalValue() const;
    QString statusFilterValue() const;
    void setStatusFilterValue(const QString &value);
    QString sortOrderValue() const;
    void setSortOrderValue(const QString &value);
    QString errorMessageValue() const { return m_errorMessage.value_or(QString()); }
    bool hasError() const { return m_errorMessage.has_value(); }
    QString bestMatchCountResolutionValue() const;

signals:
    // The rows are about to be replaced, then were (a load, a scope change): told as row
    // changes in between, so a view can keep its place on a row that stays.
    void jobsAboutToBeReplaced();
    void jobsReplaced();
    void jobsVersionChanged();
    void indicatorsChanged();
    void pagingChanged();
    void searchTextChanged();
    void statusFilterChanged();
    void sortOrderChanged();
    void favoriteCompaniesOnlyChanged();
    void errorMessageChanged();

private:
    using Self = QPointer<JobFeedViewModel>;

    struct LoadContext
    {
        quint64 generation = 0;
        quint64 mutationGeneration = 0;
        std::optional<ResourceRevealRequestID> revealRequestID;
        bool setLoading = false;
        bool setRefreshing = false;
        bool setSilent = false;
        double startedAt = 0;
    };
    struct ScopedCountRequest
    {
        quint64 generation = 0;
        quint64 mutationGeneration = 0;
        JobFeedFilters filters;
        std::optional<QString> search;
        bool favoriteCompaniesOnly = false;
        std::optional<ResourceRevealRequestID> revealRequestID;
    };
    struct BufferedRow
    {
        JobPosting job;
        int index = 0;
    };

    // Loading (JobFeedViewModelLoading.cpp).
    static QCoro::Task<LoadDisposition> loadJobsIn(Self self, LoadOptions options);
    static QCoro::Task<> loadMoreIn(Self self);
    static QCoro::Task<> debouncedRefreshIn(Self self, quint64 generation, CancellationToken token);
    static QCoro::Task<> retryAfterFailureIn(Self self);
    static QCoro::Task<> prefetchIn(Self self, QList<qint64> ids, std::chrono::milliseconds delay,
                                    CancellationToken token);
    LoadDisposition disposeFailure(const APIError &error, const LoadContext &context, bool &needsRevealCheck);
    void resetForLoad(const LoadOptions &options);
    bool applyJobsResponse(const JobsResponse &response);
    void appendPage(const JobsResponse &response, int page);
    void clearIndicators(const LoadContext &context);
    void prefetchDetails(const QList<qint64> &ids, int limit, std::chrono::milliseconds delay, bool highPriority);
    // A reload forgets which rows were departing; a recut of the same candidates keeps it.
    void replaceJobs(QList<JobPosting> jobs, bool keepPendingRemovals = false);
    void removeRowsMissingFrom(const QList<JobPosting> &jobs);
    void arrangeRowsAs(const QList<JobPosting> &jobs);

    // Best-match subset (JobFeedViewModelBestMatch.cpp).
    void applyBestMatchCandidates();
    static QCoro::Task<> loadScopedBestMatchCount(Self self, ScopedCountRequest request, CancellationToken token);
    bool synchronizeBestMatchCandidateStatus(qint64 jobId, std::optional<JobUserStatus> newStatus);
    void removeBestMatchCandidate(qint64 jobId);

    // Folder count and reveal (JobFeedViewModelReveal.cpp).
    void applyExactSelectedFolderCount(std::optional<qint64> count);
    static QCoro::Task<bool> coordinateRevealIfCurrent(Self self, std::optional<ResourceRevealRequestID> requestID,
                                                       quint64 generation, quint64 mutationGeneration);
    static QCoro::Task<> reconcileIn(Self self);
    bool reconciliationHolds(JobStatusFilter filter, std::optional<qint64> count) const;

    // Triage (JobFeedViewModelTriage.cpp).
    static QCoro::Task<> performActionIn(Self self, JobAction action, JobPosting job);
    static QCoro::Task<bool> settleIn(Self self, qint64 jobId);
    static QCoro::Task<bool> drainPostMutationRefreshes(Self self, quint64 generation, CancellationToken token);
    void bufferRemovedJob(const JobPosting &job, int index);
    void recordFeedMutation();
    void registerOptimisticMutation(qint64 jobId);
    void startPostMutationRefreshIfNeeded();
    void oweReload();
    void setRowStatus(int row, std::optional<JobUserStatus> status);
    void insertRow(int row, const JobPosting &job);
    void removeRow(int row);
    void lowerTotal();
    void raiseTotal();
    std::optional<BufferedRow> takeBuffered(qint64 jobId);

    // Reliability (JobFeedViewModelReliability.cpp).
    void trackReliabilityOutcome(InboxReliabilityOutcome outcome, InboxReliabilitySurface surface);
    bool recordUnexpectedCancellationIfNeeded(quint64 generation, quint64 mutationGeneration, double startedAt);
    int elapsedMilliseconds(double startedAt) const;
    static bool isCancellation(const APIError &error);

    // Setters with the observation rule: an equal value notifies nothing.
    void setErrorMessage(const std::optional<QString> &message);
    void setIndicators(bool loading, bool refreshing, bool silent, bool loadingMore);
    void setPaging(bool hasMore, std::optional<qint64> total, bool loaded, int page);
    void bumpJobsVersion();
    void startTask(QCoro::Task<> task);

    APIClient &m_api;
    AppState &m_appState;
    ApplyConfirmationCoordinator &m_applyConfirmation;
    InternalDiagnosticsService &m_diagnostics;
    AnalyticsService &m_analytics;
    BrowseFilterState &m_browseFilters;
    Clock &m_clock;
    ArriveAtReveal m_arriveAtReveal;
    // Cancelled when the model goes: every task the model started watches it.
    CancellationToken m_lifetime;

    QList<JobPosting> m_jobs;
    // m_jobs' ids, kept in step with every change of its rows.
    QList<qint64> m_jobIds;
    quint64 m_jobsVersion = 0;
    bool m_isLoading = false;
    bool m_isRefreshing = false;
    bool m_isSilentRevalidation = false;
    bool m_hasMore = true;
    std::optional<qint64> m_total;
    bool m_hasLoadedSuccessfully = false;
    int m_currentPage = 0;
    QString m_searchText;
    JobStatusFilter m_statusFilter = JobStatusFilter::All;
    JobSort m_sortOrder = JobSort::Newest;
    bool m_favoriteCompaniesOnly = false;
    std::optional<QString> m_errorMessage;
    BestMatchCountResolution m_bestMatchCountResolution = BestMatchCountResolution::DegradedCountUnavailable;
    std::optional<qint64> m_exactSelectedFolderCount;
    std::optional<SidebarCountState> m_selectedFolderCountState;
    std::optional<qint64> m_scopedBestMatchExactCount;
    QList<JobPosting> m_bestMatchCandidates;
    qint64 m_wireRowsLoaded = 0;
    std::optional<ResourceRevealRequestID> m_revealRequestID;
    bool m_hasAttemptedEmptyReconciliation = false;
    bool m_isReconcilingEmptyPage = false;
    QHash<InboxReliabilitySurface, double> m_lastStaleReliabilityOutcomeAt;
    bool m_isLoadingMore = false;
    // The load generation and offset of the last next page that failed or came back empty.
    struct FailedPage
    {
        quint64 generation = 0;
        qint64 offset = 0;
    };
    std::optional<FailedPage> m_failedNextPage;
    TaskHandle m_refreshTask;
    TaskHandle m_scopedBestMatchCountTask;
    TaskHandle m_immediatePrefetchTask;
    TaskHandle m_backgroundPrefetchTask;
    // The ids of the detail prefetches under way, each with the number of batches holding it.
    QHash<qint64, int> m_detailPrefetchIds;
    // The owed reload loop; its callers may wait for it, so it is shared.
    std::optional<SharedTask<bool>> m_postMutationRefreshTask;
    CancellationToken m_postMutationRefreshToken;
    quint64 m_lastLoadedGeneration = 0;
    quint64 m_loadGeneration = 0;
    quint64 m_mutationGeneration = 0;
    QHash<qint64, int> m_pendingOptimisticMutationCounts;
    bool m_needsPostMutationRefresh = false;
    // The owed reload is also for a job that came into the folder without a row: no loaded
    // row follows it, so the reload runs even with later pages shown.
    bool m_owedReloadBringsJobIn = false;
    quint64 m_postMutationRefreshGeneration = 0;
    quint64 m_refreshGeneration = 0;
    QList<BufferedRow> m_revertBuffer;
    QSet<qint64> m_pendingRemovals;
};
