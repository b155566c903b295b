#pragma once

#include "description/JobShareViewModel.h"
#include "description/PreparedDescriptions.h"
#include "description/ResolvedSponsorshipEvidence.h"

#include "core/KeyedListModel.h"
#include "core/NoticeHold.h"
#include "core/TaskHandle.h"
#include "connections/JobConnectionsSlot.h"
#include "jobdetail/JobDetailViewModel.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ActionToastCoordinator;
class SponsorshipHighlightController;
class AnalyticsService;
class KeyMonitor;
class QKeyEvent;
class SidebarViewModel;
class JobConnectionsSlot;

Q_MOC_INCLUDE("state/ActionToastCoordinator.h")
Q_MOC_INCLUDE("description/SponsorshipHighlightController.h")
Q_MOC_INCLUDE("sidebar/SidebarViewModel.h")
Q_MOC_INCLUDE("connections/JobConnectionsSlot.h")

// The job detail screen less its drawing: which face it shows, the per-job task (reset,
// load, "job_detail_viewed", entrance), the app-wide status events it forwards to its view
// model, the single-key triage handler, the actions bar's taps and the company links.
// JobDetailView.qml draws it. Two presentations: the main window's detail column, and a
// company's screen (`showBackButton`, where Esc goes back). Main thread only.
class JobDetailScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QVariant jobId READ jobIdValue WRITE setJobIdValue NOTIFY jobIdChanged FINAL)
    Q_PROPERTY(bool showBackButton READ showBackButton WRITE setShowBackButton NOTIFY showBackButtonChanged FINAL)
    Q_PROPERTY(JobDetailViewModel *viewModel READ viewModel CONSTANT FINAL)
    // "loading", "job", "error" or "empty".
    Q_PROPERTY(QString face READ face NOTIFY faceChanged FINAL)
    Q_PROPERTY(QVariantMap job READ jobPresentation NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QVariantMap match READ matchPresentation NOTIFY presentationChanged FINAL)
    // Whether the match section is shown: an available description that is not the
    // current listing, and some match data.
    Q_PROPERTY(bool showsMatch READ showsMatch NOTIFY presentationChanged FINAL)
    Q_PROPERTY(bool contentAppeared READ contentAppeared NOTIFY contentAppearedChanged FINAL)
    // The sponsorship section (empty when it is not shown), see JobDetailPresentation. The
    // sentence found in a description is looked for off the main thread and joins the
    // section when found (a new job's header is drawn without waiting for it).
    Q_PROPERTY(QVariantMap sponsorship READ sponsorshipPresentation NOTIFY sponsorshipChanged FINAL)
    // That sentence is being looked for.
    Q_PROPERTY(bool findsSponsorship READ findsSponsorship NOTIFY sponsorshipChanged FINAL)
    // The description as delivered (for the description view), its HTML flag, and the
    // highlight of its sponsorship sentence.
    Q_PROPERTY(QString descriptionContent READ descriptionContent NOTIFY presentationChanged FINAL)
    Q_PROPERTY(bool descriptionIsHTML READ descriptionIsHTML NOTIFY presentationChanged FINAL)
    Q_PROPERTY(SponsorshipHighlightController *highlight READ highlight CONSTANT FINAL)
    // The descriptions of the details read ahead, made ready to be shown.
    Q_PROPERTY(PreparedDescriptions *preparedDescriptions READ preparedDescriptions CONSTANT FINAL)
    // The caption of where the description comes from.
    Q_PROPERTY(QString provenanceLabel READ provenanceLabel NOTIFY presentationChanged FINAL)
    // The listing is gone (a saved or applied job whose lifecycle says so).
    Q_PROPERTY(bool isUnavailable READ isUnavailable NOTIFY presentationChanged FINAL)
    // The header's listing signal: empty, or "kind" ("gone", "checking", "failed") with the
    // gone notice's "statusText", "dateText" and "detailText".
    Q_PROPERTY(QVariantMap unavailableSignal READ unavailableSignal NOTIFY presentationChanged FINAL)
    // The application story of a saved job: "id", "label", "dateLabel", "tone" (a Theme colour
    // name) and "accessibilityLabel" per row; empty when the section is not shown. Rows change
    // one by one, so a status change redraws only the milestones it touches.
    Q_PROPERTY(RowListModel *timelineRows READ timelineModel CONSTANT FINAL)
    // The copy button's confirmation, for 1.5 s after the latest copy.
    Q_PROPERTY(bool didCopyForAgent READ didCopyForAgent NOTIFY didCopyForAgentChanged FINAL)
    // The window whose keys are triage keys; other windows' keys pass.
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged FINAL)
    // Set while another panel owns the job-action keys.
    Q_PROPERTY(bool suppressesShortcuts READ suppressesShortcuts WRITE setSuppressesShortcuts
                   NOTIFY suppressesShortcutsChanged FINAL)
    // The toast whose undo takes "z" while it shows. None: the shared coordinator.
    Q_PROPERTY(ActionToastCoordinator *actionToast READ actionToast WRITE setActionToast NOTIFY actionToastChanged FINAL)
    // The navigation model, whose list row of the opened job stands in for the job while its
    // detail loads. None: no stand-in (the loading face until the detail answers).
    Q_PROPERTY(SidebarViewModel *sidebar READ sidebar WRITE setSidebar NOTIFY sidebarChanged FINAL)
    // The share dialog's model of the job on screen: a new one for each job; none without a
    // job, or where job sharing is off for the service's address (no Share button then).
    Q_PROPERTY(JobShareViewModel *share READ share NOTIFY shareChanged FINAL)
    // The people the user knows at the shown job's company, or the invitation to import them.
    Q_PROPERTY(JobConnectionsSlot *connections READ connections CONSTANT FINAL)

public:
    struct Dependencies
    {
        JobDetailViewModel::Dependencies viewModel;
        // None: the shared clock. Drives the short entrance delay.
        Clock *clock = nullptr;
        // Empty: the desktop's reduce-motion setting.
        std::function<bool()> reducesMotion;
        // Empty: the system clipboard.
        std::function<void(const QString &)> copyText;
        // Empty: the resolver, on a worker thread. Finds the sponsorship sentence of a job's
        // description (the description's plain text is made there too).
        std::function<QFuture<ResolvedSponsorshipEvidence>(const JobPosting &, const JobDescriptionState &)>
            resolveSponsorship;
    };

    explicit JobDetailScreen(QObject *parent = nullptr);
    explicit JobDetailScreen(Dependencies dependencies, QObject *parent = nullptr);
    ~JobDetailScreen() override;

    std::optional<qint64> jobId() const { return m_jobId; }
    void setJobId(std::optional<qint64> jobId);
    QVariant jobIdValue() const { return m_jobId ? QVariant(*m_jobId) : QVariant(); }
    void setJobIdValue(const QVariant &value);
    bool showBackButton() const { return m_showBackButton; }
    void setShowBackButton(bool value);
    JobDetailViewModel *viewModel() const { return m_viewModel.get(); }
    JobShareViewModel *share() const { return m_share; }
    JobConnectionsSlot *connections() const { return m_connections; }
    QString face() const;
    QVariantMap jobPresentation() const;
    QVariantMap matchPresentation() const;
    bool showsMatch() const;
    bool contentAppeared() const { return m_contentAppeared; }
    QVariantMap sponsorshipPresentation() const;
    bool findsSponsorship() const { return m_resolvingSponsorship.has_value(); }
    QString descriptionText() const;
    QString descriptionContent() const { return m_viewModel->description().content().value_or(QString()); }
    bool descriptionIsHTML() const { return m_viewModel->description().isHTML(); }
    SponsorshipHighlightController *highlight() const { return m_highlight; }
    PreparedDescriptions *preparedDescriptions() const { return m_preparedDescriptions; }
    QString provenanceLabel() const;
    bool didCopyForAgent() const { return m_didCopyForAgent; }
    bool isUnavailable() const;
    QVariantMap unavailableSignal() const;
    RowListModel *timelineModel() const { return m_timelineModel; }
    QList<QVariantMap> timelineRows() const;
    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    bool suppressesShortcuts() const { return m_suppressesShortcuts; }
    void setSuppressesShortcuts(bool value);
    ActionToastCoordinator *actionToast() const;
    void setActionToast(ActionToastCoordinator *toast);
    bool hasKeyMonitor() const { return m_keyMonitor != nullptr; }
    SidebarViewModel *sidebar() const { return m_sidebar; }
    void setSidebar(SidebarViewModel *sidebar);

    // Installs the key monitor and starts the job task; disappearing removes and cancels them.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void retry();
    // A triage button's tap: "job_action_tapped", then the action.
    Q_INVOKABLE void tapAction(const QString &action);
    Q_INVOKABLE bool openInBrowser();
    // "header_logo", "header_name", "header_button" or "action_bar_unavailable".
    Q_INVOKABLE void navigateToCompany(const QString &source);
    // Puts the whole posting as plain text on the clipboard for pasting into an AI chat.
    Q_INVOKABLE void copyForAgent();

    // True when the key was used (the monitor then swallows it): a triage key for the shown
    // job, "o" for its link, Esc back in the company presentation. Repeats, keys while a text
    // field is edited, keys of another window, held Ctrl/Alt/Meta and suppressed shortcuts pass.
    bool handleActionShortcut(const QKeyEvent &event);

signals:
    void shareChanged();
    void jobIdChanged();
    void showBackButtonChanged();
    void faceChanged();
    void presentationChanged();
    void sponsorshipChanged();
    void contentAppearedChanged();
    void didCopyForAgentChanged();
    void windowChanged();
    void suppressesShortcutsChanged();
    void actionToastChanged();
    void sidebarChanged();
    // Back to the company's screen (Esc, the back button, a company link in that presentation).
    void backRequested();

private:
    // The presentation's and the face's notifications are held while one input makes several
    // changes (a triage key gives the shown job its new status, then opens the next job with
    // its description and lifecycle): the view reads the pane once, as the input ends,
    // instead of at each step, and makes no buttons or rows for the states in between.
    NoticeHold holdNotifications();
    void releaseHeldNotifications();
    void notifyPresentation();
    void notifyFace();

    JobDetailViewModel::Dependencies viewModelDependencies();
    JobConnectionsSlot::Dependencies connectionsDependencies() const;
    void connectEvents();
    void readDescriptionsAhead();
    void startJobTask();
    QCoro::Task<> runJobTask(qint64 jobId, CancellationToken token);
    void handleVisibleJobIfNeeded();
    void setContentAppeared(bool value);
    void setDidCopyForAgent(bool value);
    // Points the highlight at the sponsorship sentence of the shown job's description.
    void updateResolvedSponsorship();
    // The sponsorship sentence of the shown job's description, resolved once per job and
    // description (a status change keeps it): the resolver reads the whole text. None until
    // its answer has come.
    const ResolvedSponsorshipEvidence &resolvedSponsorship() const;
    void resolveSponsorshipInBackground(const JobPosting &shown);
    void applyResolvedSponsorship(const JobPosting &job, const JobDescriptionState &description,
                                  ResolvedSponsorshipEvidence resolved);
    void forgetPresentation();
    void replaceShareFor(const std::optional<JobPosting> &job);
    void reloadAfterScoring();
    QCoro::Task<> resetCopyConfirmation(CancellationToken token);
    void startAction(JobAction action);
    void onJobStatusChanged(const QVariantMap &userInfo);
    void onActionConfirmed(const QVariantMap &userInfo);
    void onActionReverted(const QVariantMap &userInfo);
    bool reducesMotion() const;
    Clock &clock() const;
    AnalyticsService &analytics() const;

    Dependencies m_dependencies;
    std::unique_ptr<JobDetailViewModel> m_viewModel;
    std::optional<qint64> m_jobId;
    bool m_showBackButton = false;
    bool m_appeared = false;
    bool m_contentAppeared = false;
    std::optional<qint64> m_trackedJobId;
    std::optional<qint64> m_shownJobId;
    QPointer<JobShareViewModel> m_share;
    QPointer<QWindow> m_window;
    bool m_suppressesShortcuts = false;
    QPointer<ActionToastCoordinator> m_actionToast;
    QPointer<SidebarViewModel> m_sidebar;
    KeyMonitor *m_keyMonitor = nullptr;
    bool m_didCopyForAgent = false;
    SponsorshipHighlightController *m_highlight = nullptr;
    PreparedDescriptions *m_preparedDescriptions = nullptr;
    JobConnectionsSlot *m_connections = nullptr;
    std::optional<std::pair<qint64, JobDescriptionState>> m_resolvedFor;
    struct ResolvedSponsorshipCache
    {
        JobPosting job; // less its status fields
        JobDescriptionState description;
        ResolvedSponsorshipEvidence resolved;
    };
    std::optional<ResolvedSponsorshipCache> m_resolvedSponsorship;
    // The job and description whose sentence is being looked for.
    std::optional<std::pair<JobPosting, JobDescriptionState>> m_resolvingSponsorship;
    // Built at the first read after a change: the view reads each of them several times.
    mutable std::optional<QVariantMap> m_sponsorshipSection;
    KeyedListModel<QVariantMap, QString> *m_timelineModel = nullptr;
    int m_notificationHolds = 0;
    bool m_presentationOwed = false;
    bool m_faceOwed = false;
    TaskHandle m_jobTask;
    TaskHandle m_scoringReloadTask;
    TaskHandle m_copyResetTask;
};
