#pragma once

#include "core/TaskHandle.h"
#include "feed/JobFeedViewModel.h"
#include "jobs/JobAction.h"
#include "sidebar/SidebarSection.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <unordered_map>

class SidebarViewModel;

Q_MOC_INCLUDE("sidebar/SidebarViewModel.h")

// The job list of one sidebar section, less its drawing: it owns the section's feed model
// and re-targets it when the section changes, keeps the sidebar's selected and detail job
// in step with the rows, turns status events into delayed row removals, performs the
// row menu's and the keyboard's triage optimistically, and records the list's analytics.
// JobListView.qml draws it. Main thread only; every task it starts ends with it.
class JobListController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(JobFeedViewModel *feed READ feed CONSTANT FINAL)
    Q_PROPERTY(SidebarViewModel *sidebar READ sidebar WRITE setSidebar NOTIFY sidebarChanged FINAL)
    Q_PROPERTY(QString section READ sectionValue WRITE setSectionValue NOTIFY sectionChanged FINAL)
    Q_PROPERTY(QString revealRequestID READ revealRequestIDValue WRITE setRevealRequestIDValue NOTIFY revealRequestIDChanged FINAL)
    Q_PROPERTY(QVariant selectedJobId READ selectedJobIdValue NOTIFY selectionChanged FINAL)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectionChanged FINAL)
    // "favoritesEmpty", "error", "empty", "rows" or "loading".
    Q_PROPERTY(QString contentState READ contentState NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString emptySubtitle READ emptySubtitle NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString sortHint READ sortHint NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString newJobsBannerText READ newJobsBannerText NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showsRoleReset READ showsRoleReset NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showsBestMatchOption READ showsBestMatchOption NOTIFY sectionChanged FINAL)
    // Until a resume is known to be on file: the prompt to upload one.
    Q_PROPERTY(bool showsResumeBanner READ showsResumeBanner NOTIFY contentChanged FINAL)

public:
    static constexpr std::chrono::milliseconds removalDelay{300};
    // How long the selection rests on a job before the next row's detail is fetched.
    static constexpr std::chrono::milliseconds detailPrefetchDelay{200};

    // The folder a new main window's sidebar opens on, and so the list's first.
    static constexpr SidebarSection firstSection = SidebarSections::first;

    explicit JobListController(QObject *parent = nullptr);
    JobListController(JobFeedViewModel::Dependencies dependencies, QObject *parent = nullptr);
    ~JobListController() override;

    JobFeedViewModel *feed() const { return m_feed.get(); }
    SidebarViewModel *sidebar() const { return m_sidebar; }
    void setSidebar(SidebarViewModel *sidebar);
    SidebarSection section() const { return m_section; }
    void setSection(SidebarSection section);
    QString sectionValue() const { return SidebarSections::rawValue(m_section); }
    void setSectionValue(const QString &value);
    QString revealRequestIDValue() const;
    void setRevealRequestIDValue(const QString &value);
    std::optional<qint64> selectedJobId() const;
    std::optional<qint64> detailJobId() const;
    QVariant selectedJobIdValue() const;
    int selectedRow() const;
    bool hasAppeared() const { return m_appeared; }

    QString contentState() const;
    QString emptyTitle() const;
    QString emptySubtitle() const;
    QString sortHint() const;
    QString newJobsBannerText() const;
    bool showsRoleReset() const;
    bool showsBestMatchOption() const { return m_section == SidebarSection::NewJobs; }
    bool showsResumeBanner() const { return !m_hasResume; }

    // The first appearance: targets the feed, loads the first page, reconciles.
    Q_INVOKABLE void appear();
    QCoro::Task<> appearTask();
    // The list left the screen: scheduled commits and the quick-start reload end.
    Q_INVOKABLE void disappear();

    // Selection from the view (click or arrows); -1 clears it.
    Q_INVOKABLE void selectRow(int row);
    // Moves the selection by `delta` rows, clamped to the list.
    Q_INVOKABLE void moveSelection(int delta);
    // A row menu's action ("check_later" …) for a job.
    Q_INVOKABLE void performRowAction(const QString &action, const QVariant &jobId);
    // A triage key of the shortcut catalogue ("a", "s", "d", "z") on the selected row.
    Q_INVOKABLE bool handleTriageKey(const QString &key);
    // "Open in Browser": through the link gate; false when the address is refused.
    Q_INVOKABLE bool openInBrowser(const QVariant &jobId);
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void clearSearchAndRefresh();
    Q_INVOKABLE void refreshFromEmptyState();
    Q_INVOKABLE void showAllRoles();
    Q_INVOKABLE void toggleFavorites();
    Q_INVOKABLE void toggleBestMatch();
    Q_INVOKABLE void triggerQuickStartRefresh();
    Q_INVOKABLE void openFirstJob();

    // The folder, order and favourites switch a section's list reads by (no search).
    static JobFeedViewModel::Scope scopeOf(SidebarSection section);
    // The query the list of a new main window sends as it first appears, over these filters:
    // what the start asks for ahead of the list.
    static JobFeedFilters firstPageQuery(const JobPreferences &preferences, const BrowseFilterState &browseFilters);

    void handleStatusChange(const QVariantMap &userInfo);
    void handleConfirmed(const QVariantMap &userInfo);
    void handleReverted(const QVariantMap &userInfo);
    void reconcileSelectionAfterJobsUpdate();
    void applyFeedOptions(std::optional<bool> favoriteCompaniesOnly, std::optional<bool> bestMatch);

signals:
    void sidebarChanged();
    void sectionChanged();
    void revealRequestIDChanged();
    void selectionChanged();
    void contentChanged();

private:
    using Self = QPointer<JobListController>;

    // contentChanged, told at once or, while held, once as the last hold ends.
    void notifyContent();

    void connectFeed();
    void connectSidebar();
    void applySection();
    void applyIndependentResourceContext();
    void prepareForQueryIdentityChange();
    std::optional<SidebarCountState> folderCountState() const;
    void setSelectedJobId(std::optional<qint64> id);
    void setDetailJobId(std::optional<qint64> id);
    void offerRowToDetail(std::optional<qint64> id);
    void prefetchDetailAfter(std::optional<qint64> id);
    static QCoro::Task<> prefetchDetail(Self self, qint64 jobId, CancellationToken token);
    void autoSelectFirstJobIfNeeded();
    void advanceSelectionIfNeeded(qint64 changedJobId, int index);
    void scheduleRemoval(qint64 jobId);
    void cancelScheduledRemoval(qint64 jobId);
    void reconcileSelectionAfterMutationSettlement(qint64 departedJobId, bool didSettleMutation,
                                                   bool resultingStatusMatchesCurrentFilter);
    void onSelectionChanged();
    void onBrowseFilterChanged(const QString &filterType, const QString &value);
    void startTask(QCoro::Task<> task);

    static QCoro::Task<> sectionReload(Self self);
    static QCoro::Task<> commitAfterDelay(Self self, qint64 jobId, CancellationToken token);
    // The row menu's triage is quiet (no toast, no message); a triage key offers the undo
    // toast and says when the server refuses, as the detail pane's keys do.
    enum class TriageRoad { RowMenu, Keys };
    void perform(JobAction action, qint64 jobId, TriageRoad road);
    static QCoro::Task<> sendAction(Self self, JobAction action, qint64 jobId, std::optional<JobUserStatus> previous,
                                    QString operationID, QString title, TriageRoad road);
    static QCoro::Task<> settleConfirmed(Self self, qint64 jobId, std::optional<JobUserStatus> status);
    static QCoro::Task<> settleReverted(Self self, qint64 jobId);
    static QCoro::Task<> reconcileCount(Self self);
    static QCoro::Task<> quickStartRefresh(Self self, CancellationToken token);
    static QCoro::Task<> loadResumeSummaryForBanners(Self self);

    JobFeedViewModel::Dependencies m_dependencies;
    std::unique_ptr<JobFeedViewModel> m_feed;
    QPointer<SidebarViewModel> m_sidebar;
    QList<QMetaObject::Connection> m_sidebarConnections;
    SidebarSection m_section = firstSection;
    std::optional<ResourceRevealRequestID> m_revealRequestID;
    std::optional<qint64> m_lastSelectedJobId;
    std::unordered_map<qint64, std::unique_ptr<TaskHandle>> m_pendingRemovalTasks;
    TaskHandle m_refreshTask;
    TaskHandle m_detailPrefetch;
    bool m_detailPrefetchInFlight = false;
    CancellationToken m_lifetime;
    bool m_appeared = false;
    bool m_hasResume = false;
    int m_contentHolds = 0;
    bool m_contentOwed = false;
};
