// The main shell's lifecycle: what happens when it comes on screen and leaves, on every
// change of selection, mode, co-pilot and scene phase, and when a navigation is staged.
#include "mainwindow/MainViewModel.h"

#include "settings/SearchFocusPreviewGate.h"

#include "analytics/AnalyticsService.h"
#include "chat/ChatDeleteOutbox.h"
#include "chat/ChatSessionDeleteUndoCoordinator.h"
#include "chat/CoPilotController.h"
#include "core/Clock.h"
#include "core/UserDefaults.h"
#include "mainwindow/CommandPaletteViewModel.h"
#include "preferences/SearchFocusWorkspaceViewModel.h"
#include "resumes/ResumeScoringCoordinator.h"
#include "settings/UpdateService.h"
#include "sidebar/SidebarSection.h"
#include "sidebar/SidebarViewModel.h"
#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"
#include "state/PendingNavigation.h"
#include "voice/JobVoiceAssistantController.h"

// The connections are made without Qt::UniqueConnection, so a second call would run the handlers
// twice for one signal. Passing this as the context object makes Qt drop them when the view model
// is destroyed.
void MainViewModel::connectModelHooks()
{
    connect(m_sidebar, &SidebarViewModel::detailJobIdChanged, this, &MainViewModel::onDetailJobChanged);
    connect(m_sidebar, &SidebarViewModel::selectedSectionChanged, this, &MainViewModel::onSelectedSectionChanged);
    connect(m_sidebar, &SidebarViewModel::modeChanged, this, &MainViewModel::onModeChanged);
    connect(m_sidebar, &SidebarViewModel::selectedCompanyChanged, this, &MainViewModel::onSelectedCompanyChanged);
    connect(m_sidebar, &SidebarViewModel::selectedJobIdChanged, this, &MainViewModel::layoutChanged);
    // A job picked in the list is the co-pilot's context until a detail opens.
    connect(m_sidebar, &SidebarViewModel::effectiveActionJobIdChanged, this, &MainViewModel::followCoPilotJob);
    connect(m_searchFocus, &SearchFocusWorkspaceViewModel::isFilterPanelOpenChanged, this,
            [this] { emit layoutChanged(); });
    // Closing the co-pilot by whatever route ends the voice call here, so the code that closes it
    // need not do so. Opening it leaves a call alone, and both directions change the layout.
    connect(m_coPilot, &CoPilotController::isOpenChanged, this, [this] {
        if (!m_coPilot->isOpen())
            m_voice->endCall();
        emit layoutChanged();
    });
    connect(m_coPilot, &CoPilotController::companyDetailJobIdChanged, this, [this] {
        m_voice->endCall();
        emit layoutChanged();
    });
    AppState *store = &appState();
    // A navigation staged while the shell is off screen is left staged; runFirstTask picks it up
    // after the next appearance.
    connect(store, &AppState::pendingNavigationChanged, this, [this] {
        if (m_onScreen)
            consumePendingNavigationIfReady();
    });
    // Onboarding can finish while the shell is already on screen. What appear and runFirstTask
    // held back for a user not yet onboarded is tried again here, with the navigation first.
    connect(store, &AppState::isOnboardedChanged, this, [this] {
        if (!m_onScreen)
            return;
        consumePendingNavigationIfReady();
        presentFeatureTutorialInvitationIfNeeded();
        presentSidebarCoachMarkIfNeeded();
    });
    connect(store, &AppState::voiceJobAssistantEnabledChanged, this, [this] {
        if (!appState().voiceJobAssistantEnabled())
            m_voice->endCall();
    });
    // The start of an analysis also prompts the coordinator to resume; the end only tells the
    // views that the scoring state changed.
    connect(store, &AppState::resumeIsAnalyzingChanged, this, [this] {
        if (appState().resumeIsAnalyzing())
            scoring().resumeIfNeeded();
        emit scoringChanged();
    });
    connect(&scoring(), &ResumeScoringCoordinator::phaseChanged, this, &MainViewModel::scoringChanged);
    connect(&applyConfirmation(), &ApplyConfirmationCoordinator::activePromptChanged, this,
            &MainViewModel::applyConfirmationVisibilityChanged);
}

void MainViewModel::onDetailJobChanged()
{
    m_voice->endCall();
    const std::optional<qint64> detail = m_sidebar->detailJobId();
    // The hidden prompt is tied to one pushed job. With 9 stored, a detail of 9 keeps the prompt
    // hidden, while a detail of 12, or none, clears the stored id so that the prompt can show
    // again.
    if (m_hideApplyConfirmationForPushedJobId && detail != m_hideApplyConfirmationForPushedJobId)
        setHideApplyConfirmationForPushedJobId(std::nullopt);
    followCoPilotJob();
    emit layoutChanged();
    emit applyConfirmationVisibilityChanged();
}

// A docked co-pilot names the job now in view, not the one before: its title is fetched
// as the job changes, not only when the dock opens.
void MainViewModel::followCoPilotJob()
{
    m_coPilot->contextDidChange();
    m_coPilot->refreshActiveJobLabel();
}

// The order matters: the folder reveal gets its new identity before handleSectionChange asks for
// counts, and the code after that call works from the section as it then stands.
void MainViewModel::onSelectedSectionChanged()
{
    m_voice->endCall();
    advanceFolderRevealIdentity();
    handleSectionChange(m_sidebar->selectedSection());
    // The section is read again rather than kept from above, because handleSectionChange may have
    // replaced Best Match with New Jobs, where the filter panel may stay open.
    if (m_sidebar->selectedSection() != SidebarSection::NewJobs)
        m_searchFocus->setFilterPanelOpen(false);
    const bool two = usesTwoColumnSplit();
    // The column layout is restored only when the split switches between two and three-column use,
    // so moving between sections of the same kind keeps the columns as the user left them. The
    // cached flag is updated first, so a nested change compares against the new value.
    if (two != m_usesTwoColumnSplit) {
        m_usesTwoColumnSplit = two;
        restoreColumnVisibility(two);
    }
    emit layoutChanged();
}

// Switching mode can change the split just as a section change can, so the same cached flag is
// compared here. Entering Pellora also closes the filter panel and records the chat view.
void MainViewModel::onModeChanged()
{
    m_voice->endCall();
    if (m_sidebar->mode() == AppMode::Pellora) {
        m_searchFocus->setFilterPanelOpen(false);
        AnalyticsService::shared().track(QStringLiteral("chat_route_viewed"));
    }
    const bool two = usesTwoColumnSplit();
    if (two != m_usesTwoColumnSplit) {
        m_usesTwoColumnSplit = two;
        restoreColumnVisibility(two);
    }
    emit layoutChanged();
}

void MainViewModel::onSelectedCompanyChanged()
{
    // Companies are compared by id alone. A refreshed copy of the same company, say id 4 with a
    // new name, stops at the check below and does not end a voice call or reset the co-pilot's
    // context.
    const std::optional<qint64> company =
        m_sidebar->selectedCompany() ? std::optional<qint64>(m_sidebar->selectedCompany()->id) : std::nullopt;
    if (company == m_lastCompanyId)
        return;
    m_lastCompanyId = company;
    m_voice->endCall();
    m_coPilot->contextDidChange();
}

// Paired with disappear through m_onScreen: a repeated call returns at once, so key monitors, app
// events and the scoring owner are registered once for each time on screen.
void MainViewModel::appear(double width)
{
    if (m_onScreen)
        return;
    // Set before the rest, because the store handlers in connectModelHooks ignore changes while
    // this is false.
    m_onScreen = true;
    // The body's first appearance.
    restoreColumnVisibility(usesTwoColumnSplit());
    updateWindowWidth(width);
    presentFeatureTutorialInvitationIfNeeded();
    updates().requestAutomaticLaunchCheck();
    presentSidebarCoachMarkIfNeeded();
    // The lifecycle's.
    AnalyticsService::shared().track(QStringLiteral("screen_viewed"),
                                     {{QStringLiteral("screen"), QStringLiteral("main")},
                                      {QStringLiteral("section"), SidebarSections::rawValue(m_sidebar->selectedSection())}});
    installKeyMonitors();
    attachChatDeleteOutbox();
    scoring().ownerDidAppear(m_scoringOwnerId);
    connectAppEvents();
    // Runs last, after the monitors, the outbox and the app events are in place, since it may
    // apply a staged navigation.
    runFirstTask();
}

// Undoes what appear set up: tasks are cancelled, count refreshes stop, and the key monitors,
// scoring owner and app events are released. A call without a matching appear does nothing.
void MainViewModel::disappear()
{
    if (!m_onScreen)
        return;
    // Cleared first, so a navigation or onboarding change that arrives during the teardown is not
    // acted on.
    m_onScreen = false;
    m_firstTask.cancel();
    m_activationCountReloadTask.cancel();
    m_sidebar->stopJobCountRefreshes();
    closeCoPilot();
    m_voice->endCall();
    // A deletion the user saw is sent now rather than lost with the window.
    m_chatDeleteUndo->sendWaitingNow();
    m_sidebarCoachMarkPresentationTask.cancel();
    removeKeyMonitors();
    scoring().ownerDidDisappear(m_scoringOwnerId);
    disconnectAppEvents();
}

void MainViewModel::bindCoPilot()
{
    // The co-pilot reads the job in focus, else the company picked in the companies list.
    m_coPilot->bind(m_sidebar, [](QObject &source) {
        const auto &sidebar = static_cast<SidebarViewModel &>(source);
        CoPilotController::Selection selection;
        // The id is the effective action job, which covers a job picked in the list as well as an
        // open detail. It may be empty, and the company is filled in whether or not there is a
        // job.
        selection.detailJobId = sidebar.effectiveActionJobId();
        if (const std::optional<APICompany> &company = sidebar.selectedCompany()) {
            selection.companyId = company->id;
            selection.companyName = company->name;
        }
        return selection;
    });
}

void MainViewModel::attachChatDeleteOutbox()
{
    const std::optional<qint64> account = appState().currentAuthenticatedAccountId();
    // The flag is set only once an account is known, so an appearance while signed out attaches
    // nothing and a later one can still do it. The account id goes into the outbox, which keeps
    // its entries tied to that account.
    if (m_chatOutboxAttached || !account)
        return;
    m_chatOutboxAttached = true;
    m_chatDeleteUndo->setOutbox(std::make_shared<ChatDeleteOutbox>(UserDefaults::standard(), QString::number(*account)));
    // Resuming comes after setOutbox, because it works on the outbox that has just been handed
    // over.
    m_chatDeleteUndo->resumeOutbox(m_chatSessions);
}

void MainViewModel::runFirstTask()
{
    // The coroutine can outlive the view model, so it holds a QPointer and tests it after the
    // first suspension before touching any member.
    QPointer<MainViewModel> self(this);
    m_firstTask.start([self](CancellationToken token) -> QCoro::Task<> {
        self->applyConfirmation().ensureNudgeBaseline(self->clock().now());
        self->m_palette->bind(self->m_sidebar);
        QPointer<SidebarViewModel> sidebar(self->m_sidebar);
        self->bindCoPilot();
        // The shell never opens on Best Match.
        if (sidebar->selectedSection() == SidebarSection::BestMatch)
            sidebar->setSection(SidebarSection::NewJobs, false, false);
        self->advanceFolderRevealIdentity();
        sidebar->prefetchPrimaryFeedsIfNeeded();
        // QCoro tasks start running when they are created, so the counts and the prompt hydration
        // proceed side by side. Awaiting the hydration first lets the navigation go ahead without
        // waiting for the counts.
        auto counts = sidebar->loadCounts(true);
        auto hydration = self->applyConfirmation().hydratePendingCheckLaterPromptsIfNeeded();
        co_await hydration;
        if (!self || token.isCancelled())
            co_return;
        // Applied after hydration because a pushed job is compared with the active apply prompt,
        // which hydration may have just restored.
        self->consumePendingNavigationIfReady();
        co_await counts;
    });
}

void MainViewModel::setScenePhase(ScenePhase phase)
{
    if (phase == m_scenePhase)
        return;
    m_scenePhase = phase;
    // Only the background phase ends a call; a scene that is merely inactive keeps it, although
    // its count refreshes stop.
    if (phase == ScenePhase::Background)
        m_voice->endCall();
    if (phase == ScenePhase::Active) {
        m_sidebar->resumeJobCountRefreshes();
        // The returned task is dropped on purpose: a QCoro coroutine keeps running without being
        // awaited.
        m_sidebar->loadCounts(true);
    } else {
        m_sidebar->stopJobCountRefreshes();
    }
}

void MainViewModel::applicationDidResignActive()
{
    m_activationCountReloadTask.cancel();
    m_sidebar->stopJobCountRefreshes();
}

// Application activation and scene phase are separate signals. Refreshes restart only if the scene
// is active too, so activating the application does not wake them for a scene in the background.
void MainViewModel::applicationDidBecomeActive()
{
    if (m_scenePhase != ScenePhase::Active)
        return;
    m_sidebar->resumeJobCountRefreshes();
    QPointer<SidebarViewModel> sidebar(m_sidebar);
    m_activationCountReloadTask.start([sidebar](CancellationToken) -> QCoro::Task<> {
        if (!sidebar)
            co_return;
        auto reload = sidebar->reloadJobCountsWithoutExactValue();
        co_await reload;
    });
}

void MainViewModel::consumePendingNavigationIfReady()
{
    // The value is optional, so both unknown and false stop here. The check comes before the
    // drain, which leaves the navigation staged until onboarding is complete.
    if (appState().isOnboarded() != std::optional<bool>(true))
        return;
    const std::optional<AppState::DrainedNavigation> drained = appState().drainPendingNavigation();
    if (!drained)
        return;
    // The window is asked to come forward before the navigation is applied, and a drained toast is
    // shown last, over the destination.
    emit activateWindowRequested();
    applyPendingNavigation(drained->navigation);
    if (drained->infoToast)
        showInfoToast(*drained->infoToast);
}

void MainViewModel::applyPendingNavigation(const PendingNavigation &navigation)
{
    // A plain message returns before the mode is changed, so a user in the chat stays there and
    // just sees the toast.
    if (navigation.kind() == PendingNavigation::Kind::InfoMessage) {
        setHideApplyConfirmationForPushedJobId(std::nullopt);
        showInfoToast(navigation.message());
        return;
    }
    m_sidebar->setMode(AppMode::Jobs);
    const QString source = QStringLiteral("pending_navigation");
    switch (navigation.kind()) {
    case PendingNavigation::Kind::Company:
        AnalyticsService::shared().track(QStringLiteral("deep_link_opened"),
                                         {{QStringLiteral("target"), QStringLiteral("company")},
                                          {QStringLiteral("company_id"), navigation.id()},
                                          {QStringLiteral("source"), source}});
        m_sidebar->setSection(SidebarSection::CompanyAll, true, true);
        m_sidebar->selectCompanyById(navigation.id());
        break;
    case PendingNavigation::Kind::JobsInbox:
        AnalyticsService::shared().track(QStringLiteral("deep_link_opened"),
                                         {{QStringLiteral("target"), QStringLiteral("jobs_inbox")},
                                          {QStringLiteral("source"), source}});
        m_sidebar->setSection(SidebarSection::NewJobs, true, true);
        break;
    case PendingNavigation::Kind::Job: {
        const qint64 jobId = navigation.id();
        trackPushJobOpened(jobId);
        m_sidebar->openJobFromPush(jobId, navigation.jobUrl());
        // The prompt is checked after the job is opened, since opening it runs onDetailJobChanged,
        // which may clear an earlier stored id. With a prompt for job 5 and a push for job 9, 9 is
        // stored and the prompt hides; with a prompt for 9 itself, or none, nothing is stored.
        const auto &prompt = applyConfirmation().activePrompt();
        setHideApplyConfirmationForPushedJobId(prompt && prompt->jobId != jobId ? std::optional<qint64>(jobId)
                                                                               : std::nullopt);
        appState().recordJobDetailOpened();
        break;
    }
    // Already handled above; the case is listed so that the switch covers this kind as well.
    case PendingNavigation::Kind::InfoMessage:
        break;
    }
}

void MainViewModel::handleSectionChange(SidebarSection section)
{
    // Best Match is redirected without being recorded or loading counts. The section change that
    // follows comes back through onSelectedSectionChanged, and New Jobs is what gets tracked.
    if (section == SidebarSection::BestMatch) {
        m_sidebar->setSection(SidebarSection::NewJobs, false, false);
        return;
    }
    AnalyticsService::shared().track(QStringLiteral("tab_switched"),
                                     {{QStringLiteral("section"), SidebarSections::rawValue(section)},
                                      {QStringLiteral("section_title"), SidebarSections::title(section)}});
    m_sidebar->loadCounts(false);
}

void MainViewModel::advanceFolderRevealIdentity()
{
    const SidebarSection section = m_sidebar->selectedSection();
    // Sections without a status filter are not folders and keep the current request id.
    if (!SidebarSections::statusFilter(section))
        return;
    // The old id is kept so that its pending reveal can be cancelled once the new id is in place.
    // The sidebar gets the new id before the signal, so listeners that react find both in
    // agreement.
    const ResourceRevealRequestID previous = m_folderRevealRequestID;
    m_folderRevealRequestID = ResourceRevealRequestID::create();
    ResourceRevealCoordination::shared().cancel(previous);
    m_sidebar->configureCountReveal(m_folderRevealRequestID, section);
    emit folderRevealRequestIDChanged();
}

QString MainViewModel::folderRevealRequestIDValue() const
{
    return m_folderRevealRequestID.rawValue.toString(QUuid::WithoutBraces);
}

// --- feature tour, coach mark, shortcut help ------------------------------------------------

void MainViewModel::presentFeatureTutorialInvitationIfNeeded()
{
    // Under a unit test host the invitation would cover the screens being tested, so it appears
    // only when the test mode asks for it by name. An unset mode counts as not asking.
    if (isUnitTestHost()
        && m_dependencies.uiTestMode.value_or(QString()) != QLatin1String("tutorial-invitation"))
        return;
    // Both appear and the onboarding change call this, so a sheet already open is left as it is,
    // including a tour in progress.
    if (m_featureTutorialSheet)
        return;
    if (appState().shouldOfferFeatureTutorialV2())
        setFeatureTutorialSheet(FeatureTutorialSheet::Invitation);
}

void MainViewModel::startFeatureTour()
{
    // The invitation is acknowledged with true when accepted and false when dismissed. The sheet
    // then goes straight from the invitation to the tour, with no closed state between them.
    appState().acknowledgeFeatureTutorialV2Invitation(true);
    setFeatureTutorialSheet(FeatureTutorialSheet::WhatsNew);
}

void MainViewModel::dismissFeatureTutorialInvitation()
{
    appState().acknowledgeFeatureTutorialV2Invitation(false);
    setFeatureTutorialSheet(std::nullopt);
}

// Only closes the sheet; unlike the invitation's two answers, the end of a replay does not touch
// the acknowledgement.
void MainViewModel::finishFeatureTourReplay()
{
    setFeatureTutorialSheet(std::nullopt);
}

void MainViewModel::setFeatureTutorialSheet(std::optional<FeatureTutorialSheet> sheet)
{
    if (m_featureTutorialSheet == sheet)
        return;
    m_featureTutorialSheet = sheet;
    emit featureTutorialSheetChanged();
}

QString MainViewModel::featureTutorialSheetValue() const
{
    return m_featureTutorialSheet ? FeatureTutorialSheets::rawValue(*m_featureTutorialSheet) : QString();
}

// Needs all three: onboarding known to be complete, no stored dismissal, and a visible sidebar for
// the mark to point at.
bool MainViewModel::shouldShowSidebarCoachMark() const
{
    return appState().isOnboarded() == std::optional<bool>(true)
        && !defaults().boolValue(coachMarkDismissedKey()) && isSidebarVisible();
}

void MainViewModel::presentSidebarCoachMarkIfNeeded()
{
    if (!shouldShowSidebarCoachMark() || m_isSidebarCoachMarkPresented)
        return;
    QPointer<MainViewModel> self(this);
    m_sidebarCoachMarkPresentationTask.start([self](CancellationToken token) -> QCoro::Task<> {
        // The mark waits 250 ms. The conditions are tested again afterwards, because the sidebar
        // may have been collapsed in that time. The pointer is tested before it is used, and
        // disappear cancels the wait.
        auto pause = self->clock().sleep(std::chrono::milliseconds(250), token);
        const bool elapsed = co_await pause;
        if (!elapsed || !self || token.isCancelled() || !self->shouldShowSidebarCoachMark())
            co_return;
        self->setSidebarCoachMarkPresented(true);
    });
}

void MainViewModel::setSidebarCoachMarkPresented(bool presented)
{
    if (m_isSidebarCoachMarkPresented == presented)
        return;
    m_isSidebarCoachMarkPresented = presented;
    emit coachMarkChanged();
}

void MainViewModel::dismissSidebarCoachMark()
{
    setSidebarCoachMarkPresented(false);
    // The stored flag is what keeps the mark from returning at the next appearance; hiding it
    // alone would last only until then.
    defaults().setValue(coachMarkDismissedKey(), true);
}

void MainViewModel::setShortcutHelpPresented(bool presented)
{
    if (m_isShortcutHelpPresented == presented)
        return;
    m_isShortcutHelpPresented = presented;
    emit shortcutHelpPresentedChanged();
}

void MainViewModel::setChecklistCardOpen(bool open)
{
    if (m_isChecklistCardOpen == open)
        return;
    m_isChecklistCardOpen = open;
    emit checklistCardOpenChanged();
}

void MainViewModel::recordShortcutHelpOpened()
{
    AnalyticsService::shared().track(QStringLiteral("shortcut_help_opened"),
                                     {{QStringLiteral("source"), QStringLiteral("sidebar")}});
}

// Stores the choice and then applies it. adoptSearchFocusPreview is the half that applies a value
// without writing it to the defaults.
void MainViewModel::setSearchFocusPreviewEnabled(bool enabled)
{
    SearchFocusPreviewGate::setEnabled(enabled, defaults());
    adoptSearchFocusPreview(enabled);
}

void MainViewModel::adoptSearchFocusPreview(bool enabled)
{
    if (m_searchFocusPreviewEnabled == enabled)
        return;
    m_searchFocusPreviewEnabled = enabled;
    // The panel belongs to the preview, so it is closed before the signals go out and the layout
    // is not worked out with a panel that can no longer be used.
    if (!enabled)
        m_searchFocus->setFilterPanelOpen(false);
    emit searchFocusPreviewEnabledChanged();
    emit layoutChanged();
}
