#pragma once

#include "mainwindow/FeatureTutorialSheet.h"
#include "mainwindow/SidebarNavigationPolicy.h"
#include "core/TaskHandle.h"
#include "ui/ResourceRevealCoordination.h"

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class APIClient;
class ActionToastCoordinator;
class AppState;
class ApplyConfirmationCoordinator;
class Clock;
class ChatSessionDeleteUndoCoordinator;
class ChatSessionsViewModel;
class CommandPaletteViewModel;
class CoPilotController;
class JobVoiceAssistantController;
class KeyMonitor;
class QKeyEvent;
class ResumeScoringCoordinator;
class SearchFocusWorkspaceViewModel;
class SidebarViewModel;
class UpdateService;
class UserDefaults;
enum class SidebarSection;

Q_MOC_INCLUDE("chat/ChatSessionDeleteUndoCoordinator.h")
Q_MOC_INCLUDE("chat/ChatSessionsViewModel.h")
Q_MOC_INCLUDE("chat/CoPilotController.h")
Q_MOC_INCLUDE("mainwindow/CommandPaletteViewModel.h")
Q_MOC_INCLUDE("settings/UpdateService.h")
Q_MOC_INCLUDE("preferences/SearchFocusWorkspaceViewModel.h")
Q_MOC_INCLUDE("resumes/ResumeScoringCoordinator.h")
Q_MOC_INCLUDE("sidebar/SidebarViewModel.h")
Q_MOC_INCLUDE("state/ActionToastCoordinator.h")
Q_MOC_INCLUDE("state/ApplyConfirmationCoordinator.h")
Q_MOC_INCLUDE("state/AppState.h")
Q_MOC_INCLUDE("voice/JobVoiceAssistantController.h")

// The state and rules of the main shell: it builds, once, the models the window shares
// (sidebar, command palette, co-pilot, voice assistant, search focus workspace), keeps the
// split view's column visibility in step with the persisted collapsed sidebar, docks the
// co-pilot by window width, consumes staged navigations, answers the app-wide events while
// the shell is on screen, and owns the information toast, the coach mark and the
// feature-tour sheet. MainView.qml draws it. Main thread only.
class MainViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SidebarViewModel *sidebar READ sidebar CONSTANT FINAL)
    Q_PROPERTY(CommandPaletteViewModel *palette READ palette CONSTANT FINAL)
    Q_PROPERTY(CoPilotController *coPilot READ coPilot CONSTANT FINAL)
    // The main chat's stored sessions and their delete with undo, shared by the history
    // column, the conversation screen and the undo toast.
    Q_PROPERTY(ChatSessionsViewModel *chatSessions READ chatSessions CONSTANT FINAL)
    Q_PROPERTY(ChatSessionDeleteUndoCoordinator *chatDeleteUndo READ chatDeleteUndo CONSTANT FINAL)
    Q_PROPERTY(JobVoiceAssistantController *jobVoiceAssistant READ jobVoiceAssistant CONSTANT FINAL)
    Q_PROPERTY(SearchFocusWorkspaceViewModel *searchFocusWorkspace READ searchFocusWorkspace CONSTANT FINAL)
    // The coordinators the shell shows: the apply-confirmation prompts, the action toast and
    // the resume scoring status.
    Q_PROPERTY(ApplyConfirmationCoordinator *applyConfirmation READ applyConfirmationObject CONSTANT FINAL)
    Q_PROPERTY(ActionToastCoordinator *actionToast READ actionToastObject CONSTANT FINAL)
    Q_PROPERTY(ResumeScoringCoordinator *scoring READ scoringObject CONSTANT FINAL)
    // The update offer's toast and its actions.
    Q_PROPERTY(UpdateService *updates READ updatesObject CONSTANT FINAL)

    Q_PROPERTY(SidebarNavigationPolicy::ColumnVisibility columnVisibility READ columnVisibility WRITE setColumnVisibility NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool isSidebarCollapsed READ isSidebarCollapsed NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool isSidebarVisible READ isSidebarVisible NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool usesTwoColumnSplit READ usesTwoColumnSplit NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool showsContentColumn READ showsContentColumn NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool isWideContentSection READ isWideContentSection NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool isJobSection READ isJobSection NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool isCompanySection READ isCompanySection NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double windowWidth READ windowWidth NOTIFY layoutChanged FINAL)
    // The window that shows the shell: its keys (Ctrl+K, undo, co-pilot) act only on presses
    // made in it, never from another window of the application.
    Q_PROPERTY(QWindow *hostWindow READ hostWindow WRITE setHostWindow NOTIFY hostWindowChanged FINAL)
    Q_PROPERTY(int sidebarIdealWidth READ sidebarIdealWidth NOTIFY layoutChanged FINAL)
    Q_PROPERTY(int sidebarMaximumWidth READ sidebarMaximumWidth NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool dockVisible READ dockVisible NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double dockWidth READ dockWidth NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool coPilotFabVisible READ coPilotFabVisible NOTIFY layoutChanged FINAL)
    Q_PROPERTY(QVariant activeVoiceJobId READ activeVoiceJobIdValue NOTIFY layoutChanged FINAL)
    Q_PROPERTY(QString activeScoringPhase READ activeScoringPhase NOTIFY scoringChanged FINAL)

    Q_PROPERTY(bool isShortcutHelpPresented READ isShortcutHelpPresented WRITE setShortcutHelpPresented NOTIFY shortcutHelpPresentedChanged FINAL)
    Q_PROPERTY(bool isSidebarCoachMarkPresented READ isSidebarCoachMarkPresented WRITE setSidebarCoachMarkPresented NOTIFY coachMarkChanged FINAL)
    // The getting-started card is open over the screen (the window's checklist says so):
    // Escape closes it before anything beneath it.
    Q_PROPERTY(bool isChecklistCardOpen READ isChecklistCardOpen WRITE setChecklistCardOpen NOTIFY checklistCardOpenChanged FINAL)
    Q_PROPERTY(QString featureTutorialSheet READ featureTutorialSheetValue NOTIFY featureTutorialSheetChanged FINAL)
    // The store the shell reports to, which its what's-new replay of the tour reports to too.
    Q_PROPERTY(AppState *appState READ appStateObject CONSTANT FINAL)
    Q_PROPERTY(bool searchFocusPreviewEnabled READ searchFocusPreviewEnabled WRITE setSearchFocusPreviewEnabled NOTIFY searchFocusPreviewEnabledChanged FINAL)
    Q_PROPERTY(bool isSearchFocusWorkspaceActive READ isSearchFocusWorkspaceActive NOTIFY layoutChanged FINAL)

    Q_PROPERTY(QString infoToastMessage READ infoToastMessage NOTIFY infoToastChanged FINAL)
    Q_PROPERTY(bool infoToastVisible READ infoToastVisible NOTIFY infoToastChanged FINAL)
    Q_PROPERTY(int infoToastSerial READ infoToastSerial NOTIFY infoToastChanged FINAL)
    Q_PROPERTY(bool showsApplyConfirmation READ showsApplyConfirmation NOTIFY applyConfirmationVisibilityChanged FINAL)
    Q_PROPERTY(QString folderRevealRequestID READ folderRevealRequestIDValue NOTIFY folderRevealRequestIDChanged FINAL)

public:
    enum class ScenePhase { Active, Inactive, Background };
    Q_ENUM(ScenePhase)

    struct Dependencies
    {
        // Each none: the shared instance.
        APIClient *apiClient = nullptr;
        AppState *appState = nullptr;
        ApplyConfirmationCoordinator *applyConfirmation = nullptr;
        ActionToastCoordinator *actionToast = nullptr;
        ResumeScoringCoordinator *scoring = nullptr;
        UpdateService *updates = nullptr;
        // The persisted flags. None: UITestMode::persistenceDefaults().
        UserDefaults *defaults = nullptr;
        Clock *clock = nullptr;
        // None: decided by UITestMode.
        std::optional<bool> isUnitTestHost;
        std::optional<QString> uiTestMode;
    };

    explicit MainViewModel(QObject *parent = nullptr);
    MainViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~MainViewModel() override;

    static QString coachMarkDismissedKey() { return QStringLiteral("pellora.sidebar.coachMarkDismissed"); }

    SidebarViewModel *sidebar() const { return m_sidebar; }
    CommandPaletteViewModel *palette() const { return m_palette; }
    CoPilotController *coPilot() const { return m_coPilot; }
    ChatSessionsViewModel *chatSessions() const { return m_chatSessions; }
    ChatSessionDeleteUndoCoordinator *chatDeleteUndo() const { return m_chatDeleteUndo; }
    JobVoiceAssistantController *jobVoiceAssistant() const { return m_voice; }
    SearchFocusWorkspaceViewModel *searchFocusWorkspace() const { return m_searchFocus; }
    ApplyConfirmationCoordinator *applyConfirmationObject() const { return &applyConfirmation(); }
    ActionToastCoordinator *actionToastObject() const { return &actionToast(); }
    ResumeScoringCoordinator *scoringObject() const { return &scoring(); }
    UpdateService *updatesObject() const { return &updates(); }

    // --- layout ---
    SidebarNavigationPolicy::ColumnVisibility columnVisibility() const { return m_columnVisibility; }
    // The split view (or the user's sidebar button) reports a new visibility.
    void setColumnVisibility(SidebarNavigationPolicy::ColumnVisibility visibility);
    // The sidebar button: shows a hidden sidebar, hides a shown one.
    Q_INVOKABLE void toggleSidebar();
    bool isSidebarCollapsed() const { return m_isSidebarCollapsed; }
    bool isSidebarVisible() const { return m_columnVisibility == SidebarNavigationPolicy::ColumnVisibility::All; }
    bool isWideContentSection() const;
    bool isJobSection() const;
    // Whether the section of that raw value is a job folder (false for an unknown value).
    Q_INVOKABLE bool isJobSectionValue(const QString &section) const;
    bool isCompanySection() const;
    bool usesTwoColumnSplit() const;
    // The list column: not in the two-column split, nor when only the detail column shows.
    bool showsContentColumn() const
    {
        return !usesTwoColumnSplit() && m_columnVisibility != SidebarNavigationPolicy::ColumnVisibility::DetailOnly;
    }
    double windowWidth() const { return m_windowWidth; }
    int sidebarIdealWidth() const;
    int sidebarMaximumWidth() const;
    bool dockVisible() const;
    double dockWidth() const;
    bool coPilotFabVisible() const;
    std::optional<qint64> activeVoiceJobId() const;
    QString activeScoringPhase() const;
    bool isSearchFocusWorkspaceActive() const;
    Q_INVOKABLE void restoreColumnVisibility(bool forTwoColumnSplit);
    // Records the width (0 or less: measure the host window) and undocks a co-pilot that
    // no longer fits.
    Q_INVOKABLE void updateWindowWidth(double width);
    // The width of the window that hosts the shell; 0 when none is found.
    double hostWindowWidth() const;

    // --- lifecycle ---
    // The shell came on screen / left it.
    Q_INVOKABLE void appear(double width);
    Q_INVOKABLE void disappear();
    bool isOnScreen() const { return m_onScreen; }
    void setScenePhase(ScenePhase phase);
    void applicationDidBecomeActive();
    void applicationDidResignActive();
    void applicationStateChanged(Qt::ApplicationState state);
    Q_INVOKABLE void consumePendingNavigationIfReady();
    void handleSectionChange(SidebarSection section);
    void advanceFolderRevealIdentity();
    ResourceRevealRequestID folderRevealRequestID() const { return m_folderRevealRequestID; }

    // --- feature tour and coach mark ---
    Q_INVOKABLE void presentFeatureTutorialInvitationIfNeeded();
    Q_INVOKABLE void startFeatureTour();
    Q_INVOKABLE void dismissFeatureTutorialInvitation();
    Q_INVOKABLE void finishFeatureTourReplay();
    std::optional<FeatureTutorialSheet> featureTutorialSheet() const { return m_featureTutorialSheet; }
    bool shouldShowSidebarCoachMark() const;
    Q_INVOKABLE void presentSidebarCoachMarkIfNeeded();
    bool isSidebarCoachMarkPresented() const { return m_isSidebarCoachMarkPresented; }
    void setSidebarCoachMarkPresented(bool presented);
    // The tip's close button: never offered again.
    Q_INVOKABLE void dismissSidebarCoachMark();
    bool isShortcutHelpPresented() const { return m_isShortcutHelpPresented; }
    void setShortcutHelpPresented(bool presented);
    bool isChecklistCardOpen() const { return m_isChecklistCardOpen; }
    void setChecklistCardOpen(bool open);
    Q_INVOKABLE void recordShortcutHelpOpened();
    bool searchFocusPreviewEnabled() const { return m_searchFocusPreviewEnabled; }
    // Writes the persisted flag, which every reader of it follows.
    void setSearchFocusPreviewEnabled(bool enabled);

    // --- keys ---
    bool handleGlobalUndoShortcut(const QKeyEvent &event);
    bool handleCoPilotShortcut(const QKeyEvent &event);
    // Ctrl+K opens or closes the palette from anywhere in the window, a text field included
    // (where Ctrl+K would otherwise delete to the end of the line).
    bool handleCommandPaletteShortcut(const QKeyEvent &event);
    Q_INVOKABLE void toggleCoPilot();
    bool hasUndoKeyMonitor() const { return m_undoKeyMonitor != nullptr; }
    QWindow *hostWindow() const { return m_hostWindow; }
    void setHostWindow(QWindow *window);
    bool hasCoPilotKeyMonitor() const { return m_coPilotKeyMonitor != nullptr; }

    // --- events, toasts and overlays ---
    Q_INVOKABLE void showInfoToast(const QString &message);
    Q_INVOKABLE void closeInfoToast();
    QString infoToastMessage() const { return m_infoToastMessage.value_or(QString()); }
    bool infoToastVisible() const { return m_infoToastVisible; }
    int infoToastSerial() const { return m_infoToastSerial; }
    void handleJobStatusChange(const QVariantMap &userInfo);
    void handleActionToastNotification(const QVariantMap &userInfo);
    void trackPushJobOpened(qint64 jobId);
    std::optional<qint64> hideApplyConfirmationForPushedJobId() const { return m_hideApplyConfirmationForPushedJobId; }
    bool showsApplyConfirmation() const;
    Q_INVOKABLE void answerApplyConfirmation(const QString &answer);

signals:
    void layoutChanged();
    void scoringChanged();
    void shortcutHelpPresentedChanged();
    void checklistCardOpenChanged();
    // Escape was pressed with the getting-started card on top: the card should close.
    void checklistCardEscaped();
    void coachMarkChanged();
    void hostWindowChanged();
    void featureTutorialSheetChanged();
    void searchFocusPreviewEnabledChanged();
    void infoToastChanged();
    void applyConfirmationVisibilityChanged();
    void folderRevealRequestIDChanged();
    // The application and its main window should come to the front.
    void activateWindowRequested();

private:
    void buildModels();
    // Follows the persisted preview flag, however it was written.
    void adoptSearchFocusPreview(bool enabled);
    void connectModelHooks();
    void connectAppEvents();
    void disconnectAppEvents();
    void runFirstTask();
    void onDetailJobChanged();
    void onSelectedSectionChanged();
    void onModeChanged();
    void onSelectedCompanyChanged();
    void applyPendingNavigation(const class PendingNavigation &navigation);
    void refreshInvalidatedSidebarCounts();
    void refreshCompanyCounts();
    void setHideApplyConfirmationForPushedJobId(std::optional<qint64> jobId);
    void setFeatureTutorialSheet(std::optional<FeatureTutorialSheet> sheet);
    void installKeyMonitors();
    void removeKeyMonitors();
    void closeCoPilot();
    bool handleEscape();
    void bindCoPilot();
    void followCoPilotJob();
    // Points chat deletions at the signed-in account's outbox and sends what a previous
    // run left waiting.
    void attachChatDeleteOutbox();
    QVariant activeVoiceJobIdValue() const;
    QString featureTutorialSheetValue() const;
    AppState *appStateObject() const { return &appState(); }
    QString folderRevealRequestIDValue() const;
    bool isUnitTestHost() const;

    APIClient &api() const;
    AppState &appState() const;
    ApplyConfirmationCoordinator &applyConfirmation() const;
    ActionToastCoordinator &actionToast() const;
    ResumeScoringCoordinator &scoring() const;
    UpdateService &updates() const;
    UserDefaults &defaults() const;
    Clock &clock() const;

    Dependencies m_dependencies;
    SidebarViewModel *m_sidebar = nullptr;
    CommandPaletteViewModel *m_palette = nullptr;
    CoPilotController *m_coPilot = nullptr;
    ChatSessionsViewModel *m_chatSessions = nullptr;
    ChatSessionDeleteUndoCoordinator *m_chatDeleteUndo = nullptr;
    bool m_chatOutboxAttached = false;
    JobVoiceAssistantController *m_voice = nullptr;
    SearchFocusWorkspaceViewModel *m_searchFocus = nullptr;

    SidebarNavigationPolicy::ColumnVisibility m_columnVisibility = SidebarNavigationPolicy::ColumnVisibility::All;
    std::optional<SidebarNavigationPolicy::ColumnVisibility> m_pendingCollapsedVisibility;
    int m_collapsedVisibilityRestoreGeneration = 0;
    bool m_isSidebarCollapsed = false;
    bool m_usesTwoColumnSplit = false;
    double m_windowWidth = 0;

    bool m_onScreen = false;
    ScenePhase m_scenePhase = ScenePhase::Active;
    TaskHandle m_firstTask;
    TaskHandle m_activationCountReloadTask;
    ResourceRevealRequestID m_folderRevealRequestID = ResourceRevealRequestID::create();
    QUuid m_scoringOwnerId = QUuid::createUuid();
    std::optional<qint64> m_lastCompanyId;
    std::optional<qint64> m_hideApplyConfirmationForPushedJobId;

    std::optional<FeatureTutorialSheet> m_featureTutorialSheet;
    bool m_isSidebarCoachMarkPresented = false;
    TaskHandle m_sidebarCoachMarkPresentationTask;
    bool m_isShortcutHelpPresented = false;
    bool m_isChecklistCardOpen = false;
    bool m_searchFocusPreviewEnabled = false;

    std::optional<QString> m_infoToastMessage;
    bool m_infoToastVisible = false;
    int m_infoToastSerial = 0;
    TaskHandle m_infoToastTask;

    KeyMonitor *m_undoKeyMonitor = nullptr;
    KeyMonitor *m_coPilotKeyMonitor = nullptr;
    KeyMonitor *m_paletteKeyMonitor = nullptr;
    QPointer<QWindow> m_hostWindow;
    bool m_hostWindowSet = false;
    QList<QMetaObject::Connection> m_eventConnections;
    // The job whose confirmed status change had its folder counts read in this turn of the
    // event loop: its "confirmed" notice, told right after, reads them no second time.
    std::optional<qint64> m_countsReadForConfirmedJob;
};
