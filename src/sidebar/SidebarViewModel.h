#pragma once

#include "companies/APICompany.h"
#include "core/Cancellation.h"
#include "core/SharedTask.h"
#include "jobs/JobPosting.h"
#include "jobs/JobUserStatus.h"
#include "jobs/JobsCountResponse.h"
#include "preferences/JobPreferences.h"
#include "sidebar/AppMode.h"
#include "sidebar/InboxFolderCounts.h"
#include "sidebar/SidebarCountState.h"
#include "sidebar/SidebarSection.h"
#include "ui/ResourceRevealCoordination.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class APIClient;
class AnalyticsService;
class BrowseFilterState;
class Clock;

// The main window's navigation state (mode, section, listed job, detail job, company) and
// the sidebar's counts: the four inbox folder counts with their triage moves, loads,
// generations, retries and reveal, the company totals and the pipeline notice. One per
// main window; every view of the window reads and changes the selection through it.
//
// Main thread only. Its tasks hold it through a QPointer and stop at their next check
// once it is gone; staleness of answers is decided by per-folder generations.
class SidebarViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window builds the sidebar model.")

    // Sections and modes are their raw values ("newJobs", "jobs"); job ids are null when absent.
    Q_PROPERTY(QString mode READ modeValue WRITE setModeValue NOTIFY modeChanged FINAL)
    Q_PROPERTY(QString selectedSection READ selectedSectionValue WRITE setSelectedSectionValue NOTIFY selectedSectionChanged FINAL)
    Q_PROPERTY(QVariant selectedJobId READ selectedJobIdValue WRITE setSelectedJobIdValue NOTIFY selectedJobIdChanged FINAL)
    Q_PROPERTY(QVariant detailJobId READ detailJobIdValue WRITE setDetailJobIdValue NOTIFY detailJobIdChanged FINAL)
    Q_PROPERTY(QVariant effectiveActionJobId READ effectiveActionJobIdValue NOTIFY effectiveActionJobIdChanged FINAL)
    Q_PROPERTY(QVariant selectedCompany READ selectedCompanyValue NOTIFY selectedCompanyChanged FINAL)
    Q_PROPERTY(QVariant pendingPushJobUrl READ pendingPushJobUrlValue NOTIFY pendingPushJobUrlChanged FINAL)
    Q_PROPERTY(QVariant pendingCompanyId READ pendingCompanyIdValue WRITE setPendingCompanyIdValue NOTIFY pendingCompanyIdChanged FINAL)
    Q_PROPERTY(int companiesCount READ companiesCount NOTIFY companiesCountChanged FINAL)
    Q_PROPERTY(int favoriteCompaniesCount READ favoriteCompaniesCount NOTIFY favoriteCompaniesCountChanged FINAL)
    Q_PROPERTY(bool pipelineMigrationNoticePending READ pipelineMigrationNoticePending NOTIFY pipelineMigrationNoticePendingChanged FINAL)
    // Raw values of the folders whose count is loading now.
    Q_PROPERTY(QStringList refreshingJobCounts READ refreshingJobCountValues NOTIFY refreshingJobCountsChanged FINAL)
    // Raw value to the folder's pulse counter.
    Q_PROPERTY(QVariantMap pulseNonce READ pulseNonceValues NOTIFY pulseNonceChanged FINAL)
    // Raw value of every section with a badge to {"state": "exact"|"loading"|"unavailable", "count": n}.
    Q_PROPERTY(QVariantMap badgeStates READ badgeStateValues NOTIFY badgeStatesChanged FINAL)

public:
    using ArriveAtCountReveal = std::function<QCoro::Task<>(ResourceRevealRequestID)>;

    struct Dependencies
    {
        // None: APIClient::shared().
        APIClient *apiClient = nullptr;
        // The saved preferences. None: the shared application store's.
        std::function<JobPreferences()> preferences;
        // None: BrowseFilterState::shared().
        BrowseFilterState *browseFilters = nullptr;
        // None: the shared reveal coordination, announcing the count.
        ArriveAtCountReveal arriveAtCountReveal;
        // None: true, except in a unit-test host.
        std::optional<bool> schedulesBackgroundCountRetries;
        // None: Clock::shared().
        Clock *clock = nullptr;
        // None: AnalyticsService::shared().
        AnalyticsService *analytics = nullptr;
    };

    static constexpr std::chrono::seconds minCountsReloadInterval{20};

    // The shared client, store, filters, reveal, clock and analytics.
    SidebarViewModel();
    explicit SidebarViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~SidebarViewModel() override;

    // --- selection and navigation ---
    AppMode mode() const { return m_mode; }
    void setMode(AppMode mode);
    SidebarSection selectedSection() const { return m_selectedSection; }
    // Clears the list selection, company, detail job and pushed job when the section changes.
    void setSelectedSection(SidebarSection section);
    std::optional<qint64> selectedJobId() const { return m_selectedJobId; }
    void setSelectedJobId(std::optional<qint64> id);
    std::optional<qint64> detailJobId() const { return m_detailJobId; }
    void setDetailJobId(std::optional<qint64> id);
    std::optional<qint64> effectiveActionJobId() const { return m_detailJobId ? m_detailJobId : m_selectedJobId; }
    // The list row a job is being opened from: the detail pane shows its header from the
    // row's card at once, before its own fetch answers. One row is kept (the latest).
    void offerDetailRow(const JobPosting &row) { m_detailRow = row; }
    std::optional<JobPosting> detailRow(qint64 jobId) const
    {
        return m_detailRow && m_detailRow->id() == jobId ? m_detailRow : std::nullopt;
    }
    const std::optional<APICompany> &selectedCompany() const { return m_selectedCompany; }
    void setSelectedCompany(const std::optional<APICompany> &company);
    const std::optional<QString> &pendingPushJobUrl() const { return m_pendingPushJobUrl; }
    void setPendingPushJobUrl(const std::optional<QString> &url);
    std::optional<qint64> pendingCompanyId() const { return m_pendingCompanyId; }
    void setPendingCompanyId(std::optional<qint64> id);

    // Selects section.canonicalDestination without the automatic clearing, clearing only
    // what the flags ask for.
    void setSection(SidebarSection section, bool clearDetail = true, bool clearListSelection = true);
    Q_INVOKABLE void setSection(const QString &section, bool clearDetail = true, bool clearListSelection = true);
    void selectJob(std::optional<qint64> id);
    Q_INVOKABLE void selectJob(const QVariant &id);
    void openJobFromPush(qint64 jobId, const std::optional<QString> &jobUrl);
    void selectCompany(const std::optional<APICompany> &company);
    Q_INVOKABLE void selectCompanyById(qint64 id);

    // Once per model: warms the New Jobs, Best Match and company caches.
    void prefetchPrimaryFeedsIfNeeded();
    // Once per model, after a non-empty Check Later count was seen: warms its first page.
    void prefetchSecondaryFeedsIfNeeded();

    // --- counts ---
    // The number a row shows: an exact folder count or a company total of at least 1.
    std::optional<qint64> count(SidebarSection section) const;
    // The folder's state, Best Match reduced to its subset.
    std::optional<SidebarCountState> countState(SidebarSection section) const;
    // What a row's badge shows: the folder state, else an exact company total, else nothing.
    std::optional<SidebarCountState> badgeState(SidebarSection section) const;
    void setCountState(SidebarCountState state, SidebarSection section);
    const InboxFolderCounts &folderCounts() const { return m_folderCounts; }
    const QSet<SidebarSection> &refreshingJobCounts() const { return m_refreshingJobCounts; }
    QHash<SidebarSection, quint64> countGenerations() const { return m_countGenerations; }
    const QHash<SidebarSection, int> &pulseNonce() const { return m_pulseNonce; }
    int companiesCount() const { return m_companiesCount; }
    int favoriteCompaniesCount() const { return m_favoriteCompaniesCount; }
    bool pipelineMigrationNoticePending() const { return m_pipelineMigrationNoticePending; }
    bool schedulesBackgroundCountRetries() const { return m_schedulesBackgroundCountRetries; }
    // Monotonic seconds of the last full count load: a wall-clock change neither holds
    // the counts back nor lets them through early.
    std::optional<double> lastCountsLoadedAt() const { return m_lastCountsLoadedAt; }
    std::optional<bool> lastJobCountLoadSucceeded(SidebarSection section) const;
    const QSet<SidebarSection> &serverRefreshPendingSections() const { return m_serverRefreshPendingSections; }
    const QSet<SidebarSection> &interruptedCountSections() const { return m_interruptedCountSections; }
    QSet<SidebarSection> deferredCountRetrySections() const;
    bool isJobCountRefreshPaused() const { return m_jobCountRefreshPaused; }
    bool isJobCountRefreshInactive() const { return m_jobCountRefreshInactive; }

    // Job counts: throttled full load, targeted reloads, reveal.
    QCoro::Task<> loadCounts(bool force = false);
    Q_INVOKABLE void startLoadCounts(bool force = false);
    QCoro::Task<> recountNewJobsAfterPreferenceSave();
    QCoro::Task<> reloadInvalidatedJobCounts();
    void configureCountReveal(ResourceRevealRequestID requestID, SidebarSection section);
    void invalidateJobCounts(const QSet<SidebarSection> &sections);
    void invalidateCountsThrottle();
    static std::chrono::milliseconds inTaskCountRetryDelay(int attempt);
    static std::chrono::milliseconds inTaskCountRetryDelay(int attempt, int jitterMs);

    // Background retries and window activity.
    Q_INVOKABLE void stopJobCountRefreshes();
    Q_INVOKABLE void resumeJobCountRefreshes();
    QCoro::Task<> reloadJobCountsWithoutExactValue();
    QCoro::Task<> retryJobCount(SidebarSection section);
    static std::chrono::milliseconds deferredCountRetryDelay(int attempt);
    static std::chrono::milliseconds deferredCountRetryDelay(int attempt, double jitterSeconds);

    // Company totals, pipeline notice, triage moves.
    QCoro::Task<> loadCompanyCounts();
    Q_INVOKABLE void acknowledgePipelineMigrationNotice();
    void registerTriage(const std::optional<QString> &operationID, std::optional<qint64> jobId,
                        std::optional<JobUserStatus> source, bool sourceKnown,
                        std::optional<JobUserStatus> destination, bool isOptimistic = false);
    void confirmTriage(const std::optional<QString> &operationID, std::optional<qint64> jobId,
                       std::optional<JobUserStatus> destination);
    void revertTriage(const std::optional<QString> &operationID, std::optional<qint64> jobId,
                      std::optional<JobUserStatus> restoredStatus);

    // QML faces of the count operations: each starts the operation and returns at once.
    Q_INVOKABLE void invalidateJobCounts(const QStringList &sections);
    Q_INVOKABLE void startReloadInvalidatedJobCounts();
    Q_INVOKABLE void startReloadJobCountsWithoutExactValue();
    Q_INVOKABLE void startRecountNewJobsAfterPreferenceSave();
    Q_INVOKABLE void startRetryJobCount(const QString &section);
    Q_INVOKABLE void startLoadCompanyCounts();

    // QML faces of the properties above.
    QString modeValue() const { return AppModes::rawValue(m_mode); }
    void setModeValue(const QString &mode);
    QString selectedSectionValue() const { return SidebarSections::rawValue(m_selectedSection); }
    void setSelectedSectionValue(const QString &section);
    QVariant selectedJobIdValue() const;
    void setSelectedJobIdValue(const QVariant &id);
    QVariant detailJobIdValue() const;
    void setDetailJobIdValue(const QVariant &id);
    QVariant effectiveActionJobIdValue() const;
    QVariant selectedCompanyValue() const;
    QVariant pendingPushJobUrlValue() const;
    QVariant pendingCompanyIdValue() const;
    void setPendingCompanyIdValue(const QVariant &id);
    QStringList refreshingJobCountValues() const;
    QVariantMap pulseNonceValues() const;
    QVariantMap badgeStateValues() const;

signals:
    void modeChanged();
    void selectedSectionChanged();
    void selectedJobIdChanged();
    void detailJobIdChanged();
    void effectiveActionJobIdChanged();
    void selectedCompanyChanged();
    void pendingPushJobUrlChanged();
    void pendingCompanyIdChanged();
    void folderCountsChanged();
    void companiesCountChanged();
    void favoriteCompaniesCountChanged();
    void pipelineMigrationNoticePendingChanged();
    void refreshingJobCountsChanged();
    void pulseNonceChanged();
    void countGenerationsChanged();
    void badgeStatesChanged();

private:
    using Self = QPointer<SidebarViewModel>;
    using LoadTask = SharedTask<bool>;

    JobPreferences preferences() const;
    template<typename F>
    void changeFolderCounts(F &&change);
    void advanceGeneration(SidebarSection folder);
    void setRefreshing(SidebarSection folder, bool refreshing);
    void setCompaniesCount(int count);
    void setFavoriteCompaniesCount(int count);
    void setPipelineMigrationNoticePending(bool pending);

    // Job counts.
    void applyCount(std::optional<qint64> count, SidebarSection section);
    void applyLoaderResult(const std::optional<JobsCountResponse> &response, SidebarSection folder);
    LoadTask scheduleJobCountReload(SidebarSection folder);
    static QCoro::Task<> loadCountsIn(Self self, bool force);
    static QCoro::Task<> loadJobCounts(Self self, QSet<SidebarSection> sections);
    static QCoro::Task<bool> runJobCountLoader(Self self, SidebarSection folder);
    // What a folder's loader does with an answer: show it, fetch again, or drop it and end.
    enum class LoaderStep { Go, FetchAgain, Abandon };
    LoaderStep stepAfterFetch(SidebarSection folder, quint64 generation) const;
    LoaderStep stepAfterReveal(SidebarSection folder, bool mayShow) const;
    // Ends a load without applying anything; always false (not succeeded).
    bool abandonJobCountLoad(SidebarSection folder);
    std::optional<ResourceRevealRequestID> countRevealRequest(SidebarSection folder) const;
    static QCoro::Task<bool> revealJobCount(Self self, std::optional<ResourceRevealRequestID> requestID,
                                            quint64 generation, SidebarSection folder);
    static QCoro::Task<> announceKnownCount(Self self, ResourceRevealRequestID requestID, SidebarSection folder,
                                            quint64 generation);
    QSet<SidebarSection> settleExpiredMoves();

    // Background retries.
    void finishJobCountLoad(SidebarSection folder, bool succeeded);
    void scheduleDeferredCountRetry(SidebarSection folder);
    void cancelDeferredCountRetry(SidebarSection folder);
    static QCoro::Task<> runDeferredCountRetry(Self self, SidebarSection folder, std::chrono::milliseconds delay,
                                               CancellationToken token);
    static QCoro::Task<> retryJobCountIn(Self self, SidebarSection section);
    static QCoro::Task<> reloadWithoutExactValueIn(Self self);

    // Company totals, notice, triage.
    static QCoro::Task<> loadCompanyCountsIn(Self self);
    static QCoro::Task<> loadCompanyTotal(Self self, bool favorites, quint64 generation);
    static QCoro::Task<> loadMigrationNotice(Self self);
    void advanceCountGenerations(const QSet<SidebarSection> &sections);
    void pulse(SidebarSection section);

    APIClient &m_api;
    std::function<JobPreferences()> m_preferences;
    BrowseFilterState &m_browseFilters;
    ArriveAtCountReveal m_arriveAtCountReveal;
    bool m_schedulesBackgroundCountRetries;
    Clock &m_clock;
    AnalyticsService &m_analytics;
    // Cancelled when the model goes, so that sleeping tasks wake and end.
    CancellationToken m_lifetime;

    bool m_suppressSectionSideEffects = false;
    AppMode m_mode = AppMode::Jobs;
    SidebarSection m_selectedSection = SidebarSections::first;
    std::optional<qint64> m_detailJobId;
    std::optional<qint64> m_selectedJobId;
    // Changes of the two jobs and of the company, counted so a section change knows whether its
    // listeners chose one.
    quint64 m_detailJobWrites = 0;
    quint64 m_selectedJobWrites = 0;
    quint64 m_selectedCompanyWrites = 0;
    // Section changes under way, which tell detailJobIdChanged once as they end.
    int m_detailNoticeHolds = 0;
    std::optional<JobPosting> m_detailRow;
    std::optional<APICompany> m_selectedCompany;
    std::optional<QString> m_pendingPushJobUrl;
    std::optional<double> m_lastCountsLoadedAt;
    bool m_hasPrefetchedPrimaryFeeds = false;
    bool m_hasPrefetchedSecondary = false;
    InboxFolderCounts m_folderCounts;
    QSet<SidebarSection> m_refreshingJobCounts;
    bool m_jobCountRefreshPaused = false;
    QHash<SidebarSection, CancellationToken> m_deferredCountRetryTasks;
    QHash<SidebarSection, int> m_deferredCountRetryAttempts;
    bool m_jobCountRefreshInactive = false;
    QSet<SidebarSection> m_serverRefreshPendingSections;
    QSet<SidebarSection> m_interruptedCountSections;
    QHash<SidebarSection, quint64> m_countGenerations;
    QHash<SidebarSection, LoadTask> m_jobCountLoadTasks;
    QSet<SidebarSection> m_pendingJobCountReloads;
    QHash<SidebarSection, bool> m_lastJobCountLoadSucceeded;
    QHash<SidebarSection, ResourceRevealRequestID> m_countRevealRequestIDs;
    quint64 m_companiesCountGeneration = 0;
    quint64 m_favoriteCompaniesCountGeneration = 0;
    quint64 m_migrationNoticeGeneration = 0;
    int m_companiesCount = 0;
    int m_favoriteCompaniesCount = 0;
    QHash<SidebarSection, int> m_pulseNonce;
    bool m_pipelineMigrationNoticePending = false;
    bool m_hasDismissedPipelineMigrationNoticeThisSession = false;
    std::optional<qint64> m_pendingCompanyId;
};

// One observed change per operation, and none when nothing changed.
template<typename F>
void SidebarViewModel::changeFolderCounts(F &&change)
{
    const InboxFolderCounts before = m_folderCounts;
    std::forward<F>(change)(m_folderCounts);
    if (!(before == m_folderCounts))
        emit folderCountsChanged();
}
