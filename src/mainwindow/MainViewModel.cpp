/*
 * Owns the main window's child models and works out its layout from the sidebar's section and
 * mode, the window width and the column visibility. Construction reads the stored state, builds
 * the models and then hooks them up, in that order. Later visibility changes pass through
 * setColumnVisibility, which saves the collapsed flag and checks again whether the co-pilot panel
 * still fits. A restore pins its value for two event-loop turns, and requests made in that time
 * don't replace it. Services come from the dependencies when given, else from shared instances.
 */
#include "mainwindow/MainViewModel.h"

#include "settings/SearchFocusPreviewGate.h"
#include "settings/UpdateService.h"

#include "chat/ChatServiceFactory.h"
#include "chat/ChatSessionDeleteUndoCoordinator.h"
#include "chat/ChatSessionsViewModel.h"
#include "chat/CoPilotController.h"
#include "jobs/JobEndpoints.h"
#include "core/Clock.h"
#include "core/UITestMode.h"
#include "core/UserDefaults.h"
#include "mainwindow/CommandPaletteViewModel.h"
#include "mainwindow/SearchFocusJobRowData.h"
#include "net/APIClient.h"
#include "preferences/SearchFocusWorkspaceViewModel.h"
#include "resumes/ResumeScoringCoordinator.h"
#include "sidebar/SidebarSection.h"
#include "sidebar/SidebarViewModel.h"
#include "state/ActionToastCoordinator.h"
#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"
#include "voice/JobVoiceAssistantController.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

using ColumnVisibility = SidebarNavigationPolicy::ColumnVisibility;

namespace {

// The co-pilot's chip names a job by its title, fetched through the job cache.
QCoro::Task<std::optional<QString>> fetchJobTitle(QPointer<APIClient> api, qint64 jobId)
{
    // The co-pilot keeps this lookup for later use, so the client may be gone by the time a title
    // is wanted.
    if (!api)
        co_return std::nullopt;
    auto request = JobEndpoints::getJob(*api, jobId);
    const auto result = co_await request;
    // A title of blanks alone counts as none. A usable title is returned as received, without
    // trimming.
    if (!result.ok() || !result.value().job || result.value().job->title.trimmed().isEmpty())
        co_return std::nullopt;
    co_return result.value().job->title;
}

} // namespace

MainViewModel::MainViewModel(QObject *parent)
    : MainViewModel(Dependencies{}, parent)
{
}

MainViewModel::MainViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_dependencies(std::move(dependencies))
{
    m_isSidebarCollapsed = defaults().boolValue(SidebarNavigationPolicy::collapsedStorageKey());
    m_columnVisibility = SidebarNavigationPolicy::initialColumnVisibility(defaults());
    m_searchFocusPreviewEnabled = SearchFocusPreviewGate::isEnabled(defaults());
    // The settings switch writes the same flag: follow it, so the column changes at once.
    connect(&defaults(), &UserDefaults::valueChanged, this, [this](const QString &key) {
        // The signal fires for every changed key, so the others are filtered out here.
        if (key == SearchFocusPreviewGate::defaultsKey())
            adoptSearchFocusPreview(SearchFocusPreviewGate::isEnabled(defaults()));
    });
    buildModels();
    // Asks the sidebar model for its section and mode, so it can't run before buildModels().
    m_usesTwoColumnSplit = usesTwoColumnSplit();
    connectModelHooks();
}

MainViewModel::~MainViewModel()
{
    // Covers destruction while the window is still showing. The child models are deleted later, by
    // the QObject base destructor, so they still exist during this call.
    if (m_onScreen)
        disappear();
}

// Each model gets this object as its parent, which deletes it. The services are resolved here
// once, so the dependencies must be set before this runs.
void MainViewModel::buildModels()
{
    SidebarViewModel::Dependencies sidebar;
    sidebar.apiClient = &api();
    AppState *store = &appState();
    sidebar.preferences = [store] { return store->preferences(); };
    sidebar.clock = m_dependencies.clock;
    sidebar.schedulesBackgroundCountRetries = !isUnitTestHost();
    m_sidebar = new SidebarViewModel(sidebar, this);
    m_palette = new CommandPaletteViewModel({&api(), &applyConfirmation(), &appState()}, this);
    // The co-pilot, the session list and the delete-undo coordinator all work on this one chat
    // service.
    const std::shared_ptr<ChatService> chat = ChatServiceFactory::make(api());
    m_coPilot = new CoPilotController(chat, [api = QPointer<APIClient>(&api())](qint64 jobId) {
        return fetchJobTitle(api, jobId);
    }, this);
    m_chatSessions = new ChatSessionsViewModel(chat, this);
    m_chatDeleteUndo = new ChatSessionDeleteUndoCoordinator(chat, &clock(), this);
    m_voice = new JobVoiceAssistantController(std::chrono::seconds(10), this);
    SearchFocusWorkspaceViewModel::Dependencies searchFocus;
    searchFocus.service = std::make_shared<APISearchFocusService>(api());
    // The store is watched through a guarded pointer; if it has gone, the workspace gets default
    // preferences instead of a dangling read.
    searchFocus.preferences = [store = QPointer<AppState>(&appState())] {
        return store ? store->preferences() : JobPreferences();
    };
    searchFocus.clock = &clock();
    // The time is read on each call, so a row is built against the moment it is presented and not
    // the moment this model was created.
    searchFocus.presentJob = [clock = &clock()](const JobPosting &job) {
        return QVariant(SearchFocusJobRowData::rowData(job, clock->now()));
    };
    m_searchFocus = new SearchFocusWorkspaceViewModel(std::move(searchFocus), 50, 1000000, this);
}

// --- the services -------------------------------------------------------------------------

APIClient &MainViewModel::api() const
{
    return m_dependencies.apiClient ? *m_dependencies.apiClient : APIClient::shared();
}

AppState &MainViewModel::appState() const
{
    return m_dependencies.appState ? *m_dependencies.appState : AppState::shared();
}

ApplyConfirmationCoordinator &MainViewModel::applyConfirmation() const
{
    return m_dependencies.applyConfirmation ? *m_dependencies.applyConfirmation
                                            : ApplyConfirmationCoordinator::shared();
}

ActionToastCoordinator &MainViewModel::actionToast() const
{
    return m_dependencies.actionToast ? *m_dependencies.actionToast : ActionToastCoordinator::shared();
}

ResumeScoringCoordinator &MainViewModel::scoring() const
{
    return m_dependencies.scoring ? *m_dependencies.scoring : ResumeScoringCoordinator::shared();
}

UpdateService &MainViewModel::updates() const
{
    return m_dependencies.updates ? *m_dependencies.updates : UpdateService::shared();
}

UserDefaults &MainViewModel::defaults() const
{
    // Unlike the other services, the fallback comes from the UI-test helper, which picks the
    // settings store to persist into.
    return m_dependencies.defaults ? *m_dependencies.defaults : UITestMode::persistenceDefaults();
}

Clock &MainViewModel::clock() const
{
    return m_dependencies.clock ? *m_dependencies.clock : Clock::shared();
}

bool MainViewModel::isUnitTestHost() const
{
    // An injected false counts as an answer too; the global check decides only when nothing was
    // injected.
    return m_dependencies.isUnitTestHost.value_or(UITestMode::isUnitTestHost());
}

// --- layout -------------------------------------------------------------------------------

bool MainViewModel::isWideContentSection() const
{
    // These sections have no list beside a detail. A section missing from this list falls to the
    // default and is laid out as a list, so a new full-width section must be added here.
    switch (m_sidebar->selectedSection()) {
    case SidebarSection::Settings:
    case SidebarSection::Network:
    case SidebarSection::Profile:
    case SidebarSection::Resume:
    case SidebarSection::Preferences:
        return true;
    default:
        return false;
    }
}

bool MainViewModel::isJobSection() const
{
    // A section counts as a job section exactly when it has a status filter, so no separate list
    // needs upkeep.
    return SidebarSections::statusFilter(m_sidebar->selectedSection()).has_value();
}

bool MainViewModel::isJobSectionValue(const QString &section) const
{
    // Text that names no section yields false.
    const auto parsed = SidebarSections::fromRawValue(section);
    return parsed && SidebarSections::statusFilter(*parsed).has_value();
}

bool MainViewModel::isCompanySection() const
{
    return SidebarSections::companyItems().contains(m_sidebar->selectedSection());
}

bool MainViewModel::usesTwoColumnSplit() const
{
    // The section alone isn't enough: Settings may stay selected while another mode is on, and the
    // wide layout doesn't apply then.
    return isWideContentSection() && m_sidebar->mode() == AppMode::Jobs;
}

int MainViewModel::sidebarIdealWidth() const
{
    return m_windowWidth > 900 ? 280 : 240;
}

// Up to and including 900 the maximum equals the ideal width of 240, leaving no room to widen.
// Above that the sidebar can grow from 280 to 320.
int MainViewModel::sidebarMaximumWidth() const
{
    return m_windowWidth > 900 ? 320 : 240;
}

// The panel docks only beside the list's detail: a wide section fills the window beside the
// sidebar, and the assistant has no dock. The open state outlives them, so the panel is back
// on the return to a list.
bool MainViewModel::dockVisible() const
{
    return m_coPilot->isOpen() && CoPilotController::canDock(m_windowWidth, isSidebarVisible())
        && m_sidebar->mode() == AppMode::Jobs && !isWideContentSection();
}

double MainViewModel::dockWidth() const
{
    // Takes 38% of the window, held between 320 and 380: a width of 800 gives 304 and is raised to
    // 320, 900 gives 342, and 1200 gives 456 and is cut to 380.
    return std::min(std::max(m_windowWidth * 0.38, 320.0), 380.0);
}

// Shares the conditions of dockVisible() except for the open state, so the button and the docked
// panel never show together.
bool MainViewModel::coPilotFabVisible() const
{
    return m_sidebar->mode() == AppMode::Jobs && !isWideContentSection()
        && CoPilotController::canDock(m_windowWidth, isSidebarVisible()) && !m_coPilot->isOpen();
}

std::optional<qint64> MainViewModel::activeVoiceJobId() const
{
    // The sidebar's job takes precedence; the job opened from a company detail is used only when
    // the sidebar has none.
    if (const std::optional<qint64> job = m_sidebar->effectiveActionJobId())
        return job;
    return m_coPilot->companyDetailJobId();
}

QVariant MainViewModel::activeVoiceJobIdValue() const
{
    const std::optional<qint64> job = activeVoiceJobId();
    // An invalid QVariant reaches QML as undefined, which keeps "no job" distinct from an id of 0.
    return job ? QVariant(*job) : QVariant();
}

QString MainViewModel::activeScoringPhase() const
{
    const QString phase = scoring().phase();
    // The coordinator can be idle while the store is still analyzing a resume; that stretch is
    // shown as parsing. Any other phase passes through unchanged.
    if (phase == QLatin1String("idle") && appState().resumeIsAnalyzing())
        return QStringLiteral("parsing");
    return phase;
}

bool MainViewModel::isSearchFocusWorkspaceActive() const
{
    return SearchFocusPreviewGate::shouldShowWorkspace(m_searchFocusPreviewEnabled, m_sidebar->selectedSection(),
                                                       m_sidebar->mode());
}

void MainViewModel::restoreColumnVisibility(bool forTwoColumnSplit)
{
    // Each restore takes a new number, and the timers below compare theirs with it, so an older
    // restore can't release a newer one's value.
    const int generation = ++m_collapsedVisibilityRestoreGeneration;
    const bool collapsed = SidebarNavigationPolicy::shouldRestoreCollapsed(m_isSidebarCollapsed, defaults());
    // The flag is saved here because the setColumnVisibility() call below takes its pinned branch,
    // which writes no settings.
    if (collapsed && !m_isSidebarCollapsed) {
        m_isSidebarCollapsed = true;
        defaults().setValue(SidebarNavigationPolicy::collapsedStorageKey(), true);
    }
    const ColumnVisibility chosen = SidebarNavigationPolicy::columnVisibility(collapsed, forTwoColumnSplit);
    // Must be set before the call below. Otherwise the restore would be handled as a user's
    // choice, with the flag saved again and the coach mark updated.
    m_pendingCollapsedVisibility = chosen;
    setColumnVisibility(chosen);
    // The split view may report its own visibility during the next two turns of the event
    // loop; until then the restored value holds. A newer restore makes this one inert.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != m_collapsedVisibilityRestoreGeneration || !m_pendingCollapsedVisibility)
            return;
        setColumnVisibility(*m_pendingCollapsedVisibility);
        // The first turn asserts the value again and the second releases it. Passing this object
        // as context drops the timers if it is destroyed.
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_collapsedVisibilityRestoreGeneration)
                m_pendingCollapsedVisibility.reset();
        });
    });
}

void MainViewModel::setColumnVisibility(ColumnVisibility visibility)
{
    // While a value is pinned, the argument doesn't decide the outcome: a request for All during a
    // collapsed restore leaves the sidebar collapsed, and the signal makes the view read the kept
    // value again.
    if (m_pendingCollapsedVisibility) {
        const ColumnVisibility pending = *m_pendingCollapsedVisibility;
        if (m_columnVisibility != pending) {
            m_columnVisibility = pending;
            emit layoutChanged();
        } else if (visibility != pending) {
            // The split view tried to take another value; the restore keeps its own.
            emit layoutChanged();
        }
        return;
    }
    if (m_columnVisibility == visibility)
        return;
    m_columnVisibility = visibility;
    const bool collapsed = SidebarNavigationPolicy::isSidebarCollapsed(visibility, usesTwoColumnSplit());
    // The second test writes the flag on the first change even if it didn't move, so the settings
    // hold an explicit choice from then on.
    if (collapsed != m_isSidebarCollapsed || !defaults().contains(SidebarNavigationPolicy::collapsedStorageKey())) {
        m_isSidebarCollapsed = collapsed;
        defaults().setValue(SidebarNavigationPolicy::collapsedStorageKey(), collapsed);
    }
    emit layoutChanged();
    if (collapsed) {
        // Cancelled before hiding, so a presentation still waiting can't bring the mark back over
        // a collapsed sidebar.
        m_sidebarCoachMarkPresentationTask.cancel();
        setSidebarCoachMarkPresented(false);
    } else {
        presentSidebarCoachMarkIfNeeded();
    }
    // The width is the same, but sidebar visibility affects whether the co-pilot can dock, so this
    // call may close the panel.
    updateWindowWidth(m_windowWidth);
}

void MainViewModel::toggleSidebar()
{
    if (isSidebarVisible())
        setColumnVisibility(SidebarNavigationPolicy::columnVisibility(true, usesTwoColumnSplit()));
    else
        setColumnVisibility(ColumnVisibility::All);
}

void MainViewModel::updateWindowWidth(double width)
{
    // A width of zero or less means the caller has none yet, so the real window is asked. If that
    // fails too, the last known width stays.
    if (width <= 0)
        width = hostWindowWidth();
    if (width <= 0)
        return;
    if (width != m_windowWidth) {
        m_windowWidth = width;
        emit layoutChanged();
    }
    // Kept outside the width comparison, since setColumnVisibility() relies on this check running
    // with an unchanged width.
    if (m_coPilot->isOpen() && !CoPilotController::canDock(width, isSidebarVisible()))
        closeCoPilot();
}

// Prefers the focused window, then the first visible top-level one. Returns 0 when there is
// neither, which updateWindowWidth() takes as unknown.
double MainViewModel::hostWindowWidth() const
{
    QWindow *window = QGuiApplication::focusWindow();
    if (!window) {
        for (QWindow *candidate : QGuiApplication::topLevelWindows()) {
            if (candidate->isVisible()) {
                window = candidate;
                break;
            }
        }
    }
    return window ? window->width() : 0;
}

void MainViewModel::closeCoPilot()
{
    m_coPilot->setOpen(false);
}
