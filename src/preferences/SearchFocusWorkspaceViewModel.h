#pragma once

#include "core/Cancellation.h"
#include "core/KeyedListModel.h"
#include "core/TaskHandle.h"
#include "jobs/JobPosting.h"
#include "preferences/JobPreferences.h"
#include "preferences/SearchFocus.h"
#include "preferences/SearchFocusProviding.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class APIClient;
class BrowseFilterState;
class Clock;

// A focus as the selector, the chips and the manager sheet show it.
struct SearchFocusRow
{
    SearchFocus focus;
    bool selected = false;
    bool operator==(const SearchFocusRow &) const = default;
};

using SearchFocusRowsModel = KeyedListModel<SearchFocusRow, qint64>;
using SearchFocusJobRowsModel = KeyedListModel<JobPosting, qint64>;

// The search focus workspace that replaces the New Jobs list while its preview is on: the
// user's focuses and which of them feed the list, the two layers (focus matches and the
// browse-filtered feed) alone or merged, their paging, the local search over what is
// loaded, and the bookkeeping of jobs triaged away before the server settled them.
// Generation counters drop stale focus lists and stale pages. Main thread only.
class SearchFocusWorkspaceViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main window")
    Q_PROPERTY(QString phase READ phaseValue NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString phaseMessage READ phaseMessage NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool isFocusUnavailable READ isFocusUnavailable NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString composition READ compositionValue NOTIFY compositionChanged FINAL)
    Q_PROPERTY(bool filtersEnabled READ filtersEnabled NOTIFY compositionChanged FINAL)
    Q_PROPERTY(bool focusEnabled READ focusEnabled NOTIFY compositionChanged FINAL)
    Q_PROPERTY(RowListModel *focuses READ focusRows CONSTANT FINAL)
    Q_PROPERTY(int focusCount READ focusCount NOTIFY focusesChanged FINAL)
    Q_PROPERTY(int selectedFocusCount READ selectedFocusCount NOTIFY selectedFocusIdsChanged FINAL)
    Q_PROPERTY(QString selectorCountLabel READ selectorCountLabelValue NOTIFY selectedFocusIdsChanged FINAL)
    Q_PROPERTY(RowListModel *jobs READ jobRows CONSTANT FINAL)
    Q_PROPERTY(RowListModel *visibleJobs READ visibleJobRows CONSTANT FINAL)
    Q_PROPERTY(bool isLoadingJobs READ isLoadingJobs NOTIFY loadingChanged FINAL)
    Q_PROPERTY(bool isReplacingJobs READ isReplacingJobs NOTIFY loadingChanged FINAL)
    Q_PROPERTY(QString jobsBannerMessage READ jobsBannerText NOTIFY jobsBannerMessageChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
    Q_PROPERTY(bool hasSearchQuery READ hasSearchQuery NOTIFY searchTextChanged FINAL)
    Q_PROPERTY(QString resultSummary READ resultSummary NOTIFY resultSummaryChanged FINAL)
    Q_PROPERTY(bool isShowingFallbackFeed READ isShowingFallbackFeed NOTIFY isShowingFallbackFeedChanged FINAL)
    Q_PROPERTY(bool isFilterPanelOpen READ isFilterPanelOpen WRITE setFilterPanelOpen NOTIFY isFilterPanelOpenChanged FINAL)
    Q_PROPERTY(bool isFilterPanelSlidIn READ isFilterPanelSlidIn NOTIFY isFilterPanelSlidInChanged FINAL)
    Q_PROPERTY(bool isManagerOpen READ isManagerOpen WRITE setManagerOpen NOTIFY isManagerOpenChanged FINAL)

public:
    enum class Phase { Unavailable, Idle, LoadingFocuses, NoFocuses, NoEnabledFocuses, Ready };
    enum class Composition { FiltersOnly, FocusOnly, FiltersOrFocus };

    // How long the filter slide-in takes to leave before its flag clears.
    static constexpr std::chrono::milliseconds filterPanelExitDuration{280};

    struct Dependencies
    {
        // None: the shared client's endpoints.
        std::shared_ptr<SearchFocusProviding> service;
        // The saved preferences a regular page's filter snapshot is built from; none: defaults.
        std::function<JobPreferences()> preferences;
        // None: the shared browse filters.
        BrowseFilterState *browseFilters = nullptr;
        // None: the shared clock.
        Clock *clock = nullptr;
        // What a job row shows; none: its id, title and company.
        std::function<QVariant(const JobPosting &)> presentJob;
    };

    SearchFocusWorkspaceViewModel(int pageSize, int maxBrowseOffset, QObject *parent = nullptr);
    SearchFocusWorkspaceViewModel(Dependencies dependencies, int pageSize, int maxBrowseOffset,
                                  QObject *parent = nullptr);
    ~SearchFocusWorkspaceViewModel() override;

    // --- state ---
    Phase phase() const { return m_phase; }
    QString phaseMessage() const { return m_phaseMessage; }
    bool isFocusUnavailable() const { return m_phase == Phase::Unavailable; }
    Composition composition() const { return m_composition; }
    bool filtersEnabled() const { return m_composition != Composition::FocusOnly; }
    bool focusEnabled() const { return m_composition != Composition::FiltersOnly; }
    const QList<SearchFocus> &focuses() const { return m_focuses; }
    int focusCount() const { return int(m_focuses.size()); }
    const QSet<qint64> &selectedFocusIds() const { return m_selectedFocusIds; }
    int selectedFocusCount() const { return int(m_selectedFocusIds.size()); }
    QList<SearchFocus> selectedFocuses() const;
    const QList<JobPosting> &jobs() const { return m_jobs; }
    QList<JobPosting> visibleJobs() const;
    bool isLoadingJobs() const { return m_isLoadingJobs; }
    bool isReplacingJobs() const { return m_isReplacingJobs; }
    std::optional<QString> jobsBannerMessage() const { return m_jobsBannerMessage; }
    std::optional<qint64> total() const { return m_total; }
    bool totalIsLowerBound() const { return m_totalIsLowerBound; }
    bool hasMore() const { return m_hasMore; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    bool hasSearchQuery() const;
    QString resultSummary() const;
    bool isShowingFallbackFeed() const { return m_isShowingFallbackFeed; }
    bool isFilterPanelOpen() const { return m_isFilterPanelOpen; }
    void setFilterPanelOpen(bool open);
    bool isFilterPanelSlidIn() const { return m_isFilterPanelSlidIn; }
    bool isManagerOpen() const { return m_isManagerOpen; }
    void setManagerOpen(bool open);
    int pageSize() const { return m_pageSize; }
    int maxBrowseOffset() const { return m_maxBrowseOffset; }

    RowListModel *focusRows() const { return m_focusRows; }
    RowListModel *jobRows() const { return m_jobRows; }
    RowListModel *visibleJobRows() const { return m_visibleJobRows; }

    // --- texts ---
    // The message for a failed load: a usable server message (no "_" in it), else ours.
    static QString friendlyMessage(const APIError &error);
    // The message for a failed save: any non-empty server message, else ours.
    static QString friendlyWriteMessage(const APIError &error);
    // "0 focuses", "1 focus", "2 focuses".
    static QString selectorCountLabel(int count);
    static QString phaseName(Phase phase);
    static QString compositionName(Composition composition);

    // --- operations (each also started from QML, which neither keeps nor awaits it) ---
    // The column came on screen: forget unsettled removals and reload the focus list (and
    // through it the jobs). A cancelled token ends the load without a message.
    QCoro::Task<> loadIfNeeded(CancellationToken token = CancellationToken::none());
    QCoro::Task<> reloadFocuses(CancellationToken token = CancellationToken::none());
    // None on success (the list is reloaded by then), else the message to show.
    QCoro::Task<std::optional<QString>> createFocus(QString name, QString query);
    QCoro::Task<> setFocusEnabled(bool on);
    QCoro::Task<> setFiltersEnabled(bool on);
    QCoro::Task<> toggleFocus(qint64 focusId);
    QCoro::Task<> reloadJobs(CancellationToken token = CancellationToken::none());
    QCoro::Task<> loadMoreJobs();
    QCoro::Task<> retry();
    // Takes a triaged job out of the list; the id of the job that takes its place.
    std::optional<qint64> removeTriagedJob(qint64 jobId);
    QCoro::Task<> confirmTriagedJob(qint64 jobId);
    QCoro::Task<> revertTriagedJob(std::optional<qint64> jobId);

    Q_INVOKABLE void startReloadFocuses();
    Q_INVOKABLE void startReloadJobs();
    Q_INVOKABLE void startLoadMore();
    Q_INVOKABLE void startRetry();
    Q_INVOKABLE void startSetFocusEnabled(bool on);
    Q_INVOKABLE void startSetFiltersEnabled(bool on);
    Q_INVOKABLE void startToggleFocus(qint64 focusId);
    // The Filters button: opens the slide-in (never closes it).
    Q_INVOKABLE void openFilterPanel();
    // The slide-in finished entering.
    Q_INVOKABLE void markFilterPanelSlidIn();
    // Escape, the backdrop or the close button: the panel slides out at once and the flag
    // clears after the exit, unless the panel slid in again meanwhile.
    Q_INVOKABLE void closeFilterPanel();
    // The job ids of the loaded list, in order.
    QList<qint64> jobIds() const;

signals:
    void phaseChanged();
    void compositionChanged();
    void focusesChanged();
    void selectedFocusIdsChanged();
    void jobsChanged();
    void loadingChanged();
    void jobsBannerMessageChanged();
    void hasMoreChanged();
    void totalChanged();
    void searchTextChanged();
    void resultSummaryChanged();
    void isShowingFallbackFeedChanged();
    void isFilterPanelOpenChanged();
    void isFilterPanelSlidInChanged();
    void isManagerOpenChanged();

private:
    // How one layer of a union page ended.
    template<typename Page>
    struct LayerOutcome
    {
        bool requested = false;
        std::optional<Page> page;
        std::optional<APIError> error;
        bool failed() const { return requested && !page; }
    };

    // The operations of the paging engine.
    QCoro::Task<> browse(bool reset, CancellationToken token);
    QCoro::Task<> browseRegular(bool reset, std::optional<QString> fallbackMessage, bool markFallbackOnSuccess,
                                CancellationToken token);
    QCoro::Task<> browseFocusOnly(bool reset, CancellationToken token);
    QCoro::Task<> browseUnion(bool reset, CancellationToken token);
    QCoro::Task<LayerOutcome<SearchFocusJobsResponse>> fetchFocusPage(QList<qint64> ids, int offset);
    QCoro::Task<LayerOutcome<JobsResponse>> fetchRegularPage(NewJobsFilterSnapshot snapshot, int offset);
    QCoro::Task<> applyLoadedFocuses(QList<SearchFocus> focuses, CancellationToken token);
    QCoro::Task<> showRegularFeedForEmptyFocusState(Phase phase, CancellationToken token);
    void applyUnion(bool reset, const LayerOutcome<SearchFocusJobsResponse> &focus,
                    const LayerOutcome<JobsResponse> &regular, int focusOffset, int regularOffset,
                    const QSet<qint64> &selection);
    void mergeJobs(QList<JobPosting> page, bool replacing);
    void invalidateBrowseAndClearJobs();
    int beginBrowse(bool reset);
    void endBrowse(int generation);
    bool isStale(int generation) const { return generation != m_browseGeneration; }
    std::optional<QList<qint64>> focusIdsToBrowse();
    int requestedOffset(bool reset, int cursor) const;
    QList<JobPosting> withoutRemoved(QList<JobPosting> jobs, const QSet<qint64> &selection) const;
    int pendingRemovalCount(const QSet<qint64> &selection) const;
    NewJobsFilterSnapshot filterSnapshot() const;
    QList<JobPosting> postings(QList<APIJobPosting> listings) const;
    bool regularPageHasMore(const JobsResponse &page, qint64 nextOffset) const;

    void setPhase(Phase phase, const QString &message = {});
    void setComposition(Composition composition);
    void setFocuses(QList<SearchFocus> focuses);
    void setSelectedFocusIds(QSet<qint64> ids);
    void setJobs(QList<JobPosting> jobs);
    void setLoading(bool loading, bool replacing);
    void setBannerMessage(std::optional<QString> message);
    void setTotal(std::optional<qint64> total, bool isLowerBound);
    void setHasMore(bool hasMore);
    void setShowingFallbackFeed(bool showing);
    void refreshFocusRows();
    void refreshVisibleRows();
    QString phaseValue() const { return phaseName(m_phase); }
    QString compositionValue() const { return compositionName(m_composition); }
    QString jobsBannerText() const { return m_jobsBannerMessage.value_or(QString()); }
    QString selectorCountLabelValue() const { return selectorCountLabel(selectedFocusCount()); }

    Dependencies m_dependencies;
    SearchFocusProviding &service() const { return *m_dependencies.service; }
    Clock &clock() const;
    int m_pageSize;
    int m_maxBrowseOffset;

    Phase m_phase = Phase::Idle;
    QString m_phaseMessage;
    QList<SearchFocus> m_focuses;
    QSet<qint64> m_selectedFocusIds;
    Composition m_composition = Composition::FiltersOrFocus;
    QList<JobPosting> m_jobs;
    bool m_isLoadingJobs = false;
    bool m_isReplacingJobs = false;
    std::optional<QString> m_jobsBannerMessage;
    std::optional<qint64> m_total;
    bool m_totalIsLowerBound = false;
    bool m_hasMore = false;
    QString m_searchText;
    bool m_isFilterPanelOpen = false;
    bool m_isFilterPanelSlidIn = false;
    bool m_isManagerOpen = false;
    int m_focusNextOffset = 0;
    int m_regularNextOffset = 0;
    bool m_focusHasMore = false;
    bool m_regularHasMore = false;
    int m_browseGeneration = 0;
    int m_focusGeneration = 0;
    QHash<qint64, QSet<qint64>> m_optimisticRemovalFocusIds;
    bool m_hasHydratedFocuses = false;
    bool m_isShowingFallbackFeed = false;
    std::optional<Composition> m_compositionBeforeFocusListFailure;
    bool m_visibleJobsMayIncludeRegularCohort = false;
    QString m_lastSummary;

    SearchFocusRowsModel *m_focusRows = nullptr;
    SearchFocusJobRowsModel *m_jobRows = nullptr;
    SearchFocusJobRowsModel *m_visibleJobRows = nullptr;
    TaskHandle m_filterPanelExit;
};
