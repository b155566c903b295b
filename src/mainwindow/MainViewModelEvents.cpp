// The main shell's answers to the app-wide events while it is on screen, its toasts, the
// apply-confirmation card's visibility and the window-wide keys.
#include "mainwindow/MainViewModel.h"

#include "analytics/AnalyticsService.h"
#include "chat/CoPilotController.h"
#include "core/AppEvents.h"
#include "core/Clock.h"
#include "core/PayloadValues.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobStatusEvents.h"
#include "mainwindow/ApplyConfirmationOverlayVisibility.h"
#include "mainwindow/CommandPaletteViewModel.h"
#include "preferences/SearchFocusWorkspaceViewModel.h"
#include "sidebar/SidebarSection.h"
#include "sidebar/SidebarViewModel.h"
#include "state/ActionToastCoordinator.h"
#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"
#include "state/PendingNavigation.h"
#include "ui/KeyMonitor.h"
#include "ui/ShortcutCatalog.h"

#include <QGuiApplication>
#include <QKeyEvent>

void MainViewModel::connectAppEvents()
{
    AppEvents &events = AppEvents::shared();
    m_eventConnections = {
        connect(&events, &AppEvents::pelloraJobStatusDidChange, this, &MainViewModel::handleJobStatusChange),
        connect(&events, &AppEvents::pelloraActionConfirmed, this,
                [this](const QVariantMap &info) {
                    m_sidebar->confirmTriage(JobStatusEvents::operationID(info), JobStatusEvents::jobId(info),
                                             JobStatusEvents::status(info));
                    const std::optional<qint64> jobId = JobStatusEvents::jobId(info);
                    if (!jobId || jobId != m_countsReadForConfirmedJob)
                        refreshInvalidatedSidebarCounts();
                }),
        connect(&events, &AppEvents::pelloraActionReverted, this,
                [this](const QVariantMap &info) {
                    m_sidebar->revertTriage(JobStatusEvents::operationID(info), JobStatusEvents::jobId(info),
                                            JobStatusEvents::revertedStatus(info));
                    refreshInvalidatedSidebarCounts();
                }),
        connect(&events, &AppEvents::pelloraCompanyFavoriteDidChange, this, &MainViewModel::refreshCompanyCounts),
        connect(&events, &AppEvents::pelloraBrowseFiltersDidChange, this,
                [this] {
                    advanceFolderRevealIdentity();
                    refreshCompanyCounts();
                }),
        connect(&events, &AppEvents::pelloraDiscoveryPreferencesSaved, this,
                [this] { m_sidebar->recountNewJobsAfterPreferenceSave(); }),
        connect(&events, &AppEvents::pelloraNavigateToJob, this,
                [this](const QVariantMap &info) {
                    const std::optional<qint64> jobId = PayloadValues::integer(info, QStringLiteral("jobId"));
                    if (!jobId)
                        return;
                    appState().stagePendingNavigation(
                        PendingNavigation::job(*jobId, PayloadValues::text(info, QStringLiteral("jobUrl"))));
                    consumePendingNavigationIfReady();
                }),
        connect(&events, &AppEvents::pelloraNavigateToCompany, this,
                [this](const QVariantMap &info) {
                    const std::optional<qint64> companyId = PayloadValues::integer(info, QStringLiteral("companyId"));
                    if (!companyId)
                        return;
                    appState().stagePendingNavigation(PendingNavigation::company(*companyId));
                    consumePendingNavigationIfReady();
                }),
        connect(&events, &AppEvents::pelloraInfoToast, this,
                [this](const QVariantMap &info) {
                    if (const std::optional<QString> message = PayloadValues::text(info, QStringLiteral("message")))
                        showInfoToast(*message);
                }),
        connect(&events, &AppEvents::pelloraActionToast, this, &MainViewModel::handleActionToastNotification),
        connect(&events, &AppEvents::pelloraToastDismiss, this, [this] { actionToast().dismiss(); }),
        // Signed out, the shell hears no more: the store's reset (the preferences and filters
        // it clears) must not reload company or folder counts with no account to read them for.
        connect(&appState(), &AppState::accountResetting, this, &MainViewModel::disconnectAppEvents),
    };
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_eventConnections.append(connect(application, &QGuiApplication::applicationStateChanged, this,
                                          &MainViewModel::applicationStateChanged));
    }
}

// The desktop's application state stands for both the scene phase and the application's
// activation: hidden or suspended is the background, inactive is another window in front.
void MainViewModel::applicationStateChanged(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    if (!active)
        applicationDidResignActive();
    setScenePhase(active ? ScenePhase::Active
                  : (state == Qt::ApplicationInactive ? ScenePhase::Inactive : ScenePhase::Background));
    if (active)
        applicationDidBecomeActive();
}

void MainViewModel::disconnectAppEvents()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_eventConnections))
        disconnect(connection);
    m_eventConnections.clear();
}

void MainViewModel::handleJobStatusChange(const QVariantMap &userInfo)
{
    if (!JobStatusEvents::action(userInfo)) {
        const QList<SidebarSection> &folders = SidebarSections::countedJobFolders();
        m_sidebar->invalidateJobCounts(QSet<SidebarSection>(folders.begin(), folders.end()));
        refreshInvalidatedSidebarCounts();
        return;
    }
    m_sidebar->registerTriage(JobStatusEvents::operationID(userInfo), JobStatusEvents::jobId(userInfo),
                              JobStatusEvents::previousStatus(userInfo), JobStatusEvents::previousStatusKnown(userInfo),
                              JobStatusEvents::status(userInfo), JobStatusEvents::isOptimistic(userInfo));
    if (!JobStatusEvents::isOptimistic(userInfo)) {
        // A change made without an optimistic step (a confirmed assistant action) is told
        // confirmed at once, in this same turn: these counts serve both notices.
        if (!m_countsReadForConfirmedJob) {
            QMetaObject::invokeMethod(this, [this] { m_countsReadForConfirmedJob.reset(); }, Qt::QueuedConnection);
        }
        m_countsReadForConfirmedJob = JobStatusEvents::jobId(userInfo);
        refreshInvalidatedSidebarCounts();
    }
}

void MainViewModel::refreshInvalidatedSidebarCounts()
{
    m_sidebar->reloadInvalidatedJobCounts();
}

void MainViewModel::refreshCompanyCounts()
{
    m_sidebar->loadCompanyCounts();
}

void MainViewModel::handleActionToastNotification(const QVariantMap &userInfo)
{
    const std::optional<QString> actionText = PayloadValues::text(userInfo, QStringLiteral("action"));
    const std::optional<JobAction> action = actionText ? JobActions::fromRawValue(*actionText) : std::nullopt;
    const std::optional<qint64> jobId = PayloadValues::integer(userInfo, QStringLiteral("jobId"));
    if (!action || !jobId)
        return;
    const QString title = PayloadValues::text(userInfo, QStringLiteral("title")).value_or(QString());
    const std::optional<QString> previous = PayloadValues::text(userInfo, QStringLiteral("previousStatus"));
    actionToast().present(*jobId, *action, title, previous ? JobUserStatuses::fromRawValue(*previous) : std::nullopt);
}

void MainViewModel::trackPushJobOpened(qint64 jobId)
{
    AnalyticsService::shared().track(QStringLiteral("deep_link_opened"),
                                     {{QStringLiteral("target"), QStringLiteral("job")},
                                      {QStringLiteral("job_id"), jobId},
                                      {QStringLiteral("source"), QStringLiteral("pending_navigation")}});
    // The record that the job was opened is best effort; its answer is not needed.
    JobEndpoints::recordJobOpened(api(), jobId, QStringLiteral("macos_push"));
}

// --- information toast ----------------------------------------------------------------------

void MainViewModel::showInfoToast(const QString &message)
{
    const QString text = message.trimmed();
    if (text.isEmpty())
        return;
    m_infoToastTask.cancel();
    m_infoToastMessage = text;
    const int serial = ++m_infoToastSerial;
    m_infoToastVisible = true;
    emit infoToastChanged();
    QPointer<MainViewModel> self(this);
    m_infoToastTask.start([self, serial](CancellationToken token) -> QCoro::Task<> {
        auto pause = self->clock().sleep(std::chrono::seconds(5), token);
        const bool elapsed = co_await pause;
        if (!elapsed || !self || token.isCancelled() || self->m_infoToastSerial != serial)
            co_return;
        self->m_infoToastVisible = false;
        emit self->infoToastChanged();
    });
}

void MainViewModel::closeInfoToast()
{
    m_infoToastTask.cancel();
    if (!m_infoToastVisible)
        return;
    m_infoToastVisible = false;
    emit infoToastChanged();
}

// --- apply confirmation -----------------------------------------------------------------------

void MainViewModel::setHideApplyConfirmationForPushedJobId(std::optional<qint64> jobId)
{
    if (m_hideApplyConfirmationForPushedJobId == jobId)
        return;
    m_hideApplyConfirmationForPushedJobId = jobId;
    emit applyConfirmationVisibilityChanged();
}

bool MainViewModel::showsApplyConfirmation() const
{
    const auto &prompt = applyConfirmation().activePrompt();
    return prompt
        && ApplyConfirmationOverlayVisibility::shouldShow(prompt->jobId, m_sidebar->detailJobId(),
                                                          m_hideApplyConfirmationForPushedJobId);
}

void MainViewModel::answerApplyConfirmation(const QString &answer)
{
    ApplyConfirmationCoordinator &coordinator = applyConfirmation();
    if (answer == QLatin1String("applied"))
        coordinator.answerApplied();
    else if (answer == QLatin1String("wontApply"))
        coordinator.answerWontApply();
    else if (answer == QLatin1String("notYet"))
        coordinator.dismissActivePrompt();
    else if (answer == QLatin1String("openJob"))
        coordinator.navigateToActivePromptJob();
}

// --- window-wide keys -------------------------------------------------------------------------

namespace {

// Command, option, control and function on the Mac; on Linux Ctrl, Alt and Meta block the
// plain keys (the keypad flag is not a modifier the user holds).
bool holdsBlockingModifier(const QKeyEvent &event)
{
    return event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

QString characterOf(const QKeyEvent &event)
{
    // Qt keys of letters and digits are their upper-case character codes.
    if ((event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) || (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9))
        return QString(QChar(event.key())).toLower();
    return event.text().toLower();
}

} // namespace

void MainViewModel::installKeyMonitors()
{
    if (!m_undoKeyMonitor) {
        m_undoKeyMonitor = new KeyMonitor([this](const QKeyEvent &event) { return handleGlobalUndoShortcut(event); }, this);
        m_undoKeyMonitor->install();
    }
    if (!m_coPilotKeyMonitor) {
        m_coPilotKeyMonitor = new KeyMonitor([this](const QKeyEvent &event) { return handleCoPilotShortcut(event); }, this);
        m_coPilotKeyMonitor->install();
    }
    if (!m_paletteKeyMonitor) {
        m_paletteKeyMonitor = new KeyMonitor([this](const QKeyEvent &event) { return handleCommandPaletteShortcut(event); }, this);
        m_paletteKeyMonitor->install();
    }
    if (m_hostWindowSet)
        for (KeyMonitor *monitor : {m_undoKeyMonitor, m_coPilotKeyMonitor, m_paletteKeyMonitor})
            monitor->setWindow(m_hostWindow);
}

void MainViewModel::setHostWindow(QWindow *window)
{
    if (m_hostWindowSet && m_hostWindow == window)
        return;
    m_hostWindow = window;
    m_hostWindowSet = true;
    for (KeyMonitor *monitor : {m_undoKeyMonitor, m_coPilotKeyMonitor, m_paletteKeyMonitor})
        if (monitor)
            monitor->setWindow(window);
    emit hostWindowChanged();
}

void MainViewModel::removeKeyMonitors()
{
    delete m_undoKeyMonitor;
    m_undoKeyMonitor = nullptr;
    delete m_coPilotKeyMonitor;
    m_coPilotKeyMonitor = nullptr;
    delete m_paletteKeyMonitor;
    m_paletteKeyMonitor = nullptr;
}

bool MainViewModel::handleGlobalUndoShortcut(const QKeyEvent &event)
{
    if (event.isAutoRepeat() || KeyMonitor::focusTakesText() || KeyMonitor::focusInPopup()
        || holdsBlockingModifier(event))
        return false;
    if (characterOf(event) != ShortcutCatalog::undo().normalizedInput() || !actionToast().isActive())
        return false;
    actionToast().undo();
    return true;
}

bool MainViewModel::handleCoPilotShortcut(const QKeyEvent &event)
{
    if (event.isAutoRepeat())
        return false;
    const Qt::KeyboardModifiers blocking = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (blocking == Qt::ControlModifier && characterOf(event) == ShortcutCatalog::copilot().normalizedInput()) {
        toggleCoPilot();
        return true;
    }
    if (!blocking && event.key() == Qt::Key_Escape)
        return handleEscape();
    return false;
}

// Escape closes the top-most thing on screen. The palette and any sheet open over the window
// take their own Escape, and so does the search focus filter panel sliding over the screen,
// which holds the keys; the getting-started card floats over the screen and beside the
// docked panel, wherever the keys are (a card opened by a click leaves them behind it).
// The panel closes only where it is on screen: in a wide section or the assistant the key
// stays with the screen shown, and the panel with its open state.
bool MainViewModel::handleEscape()
{
    if (m_palette->isPresented() || KeyMonitor::focusInPopup()
        || (isSearchFocusWorkspaceActive() && m_searchFocus->isFilterPanelOpen()))
        return false;
    if (m_isChecklistCardOpen) {
        emit checklistCardEscaped();
        return true;
    }
    if (dockVisible()) {
        closeCoPilot();
        return true;
    }
    return false;
}

bool MainViewModel::handleCommandPaletteShortcut(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers held = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier
                                                           | Qt::ShiftModifier);
    if (event.isAutoRepeat() || held != Qt::ControlModifier
        || characterOf(event) != ShortcutCatalog::commandPalette().normalizedInput())
        return false;
    // A sheet open over the window holds the keys: a palette opened behind it would take the
    // sheet's Return, Escape and arrows and run its commands unseen. The palette is such a
    // popup itself, and the key closes it.
    if (KeyMonitor::focusInPopup() && !m_palette->isPresented())
        return false;
    m_palette->toggle();
    return true;
}

void MainViewModel::toggleCoPilot()
{
    if (m_sidebar->mode() != AppMode::Jobs)
        return;
    if (m_windowWidth == 0)
        updateWindowWidth(0);
    // The panel docks beside a list's detail only. Where it cannot show (a window too narrow,
    // a wide section filling the window beside the sidebar) the assistant opens full-window
    // instead: toggled there, the panel would change unseen and come back unasked.
    if (CoPilotController::canDock(m_windowWidth, isSidebarVisible()) && !isWideContentSection())
        m_coPilot->toggle();
    else
        m_sidebar->setMode(AppMode::Pellora);
}
