/*
 * Keeps two sets of connections: those to the workspace and sidebar last while both are set, and
 * those to the app-wide events last from one setShown(true) to the next setShown(false). Both
 * models must be set before the column is shown, because appear does nothing without them. List
 * changes arrive queued in reconcileJobsUpdate, which compares the previous ids with the new ones,
 * while detail changes go through reconcileDetailChange. The two share m_pushProtectedDetailJobId,
 * which a detail change sets and the next list change uses up. Triage events remove a job at once
 * and confirm or revert it afterwards.
 */
#include "mainwindow/SearchFocusColumnController.h"

#include "analytics/AnalyticsService.h"
#include "core/AppEvents.h"
#include "core/LinkGate.h"
#include "jobs/JobStatusEvents.h"
#include "preferences/BrowseFilterState.h"
#include "preferences/SearchFocusSelectionReconciliation.h"
#include "preferences/SearchFocusWorkspaceViewModel.h"
#include "sidebar/SidebarViewModel.h"
#include "state/AppState.h"

#include <algorithm>

namespace {

void trackJobOpened(qint64 jobId)
{
    AnalyticsService::shared().track(QStringLiteral("job_opened"),
                                     {{QStringLiteral("job_id"), jobId},
                                      {QStringLiteral("section"), QStringLiteral("newJobs")},
                                      {QStringLiteral("surface"), QStringLiteral("search_focus")}});
}

// A tap is worth recording only when a search narrowed the list it was made in.
void trackResultTapped(qint64 jobId, const QString &searchText)
{
    // Surrounding spaces are dropped, so "  qt " is recorded as "qt" and a search of spaces alone
    // records nothing.
    const QString query = searchText.trimmed();
    if (query.isEmpty())
        return;
    AnalyticsService::shared().track(QStringLiteral("search_result_tapped"),
                                     {{QStringLiteral("query"), query},
                                      {QStringLiteral("job_id"), jobId},
                                      {QStringLiteral("section"), QStringLiteral("newJobs")}});
}

} // namespace

SearchFocusColumnController::SearchFocusColumnController(QObject *parent) : QObject(parent) {}

SearchFocusColumnController::~SearchFocusColumnController() = default;

AppState *SearchFocusColumnController::appState() const
{
    // The QPointer becomes null when the injected store is destroyed, and the shared store then
    // takes over.
    return m_appState ? m_appState.data() : &AppState::shared();
}

void SearchFocusColumnController::setWorkspace(SearchFocusWorkspaceViewModel *workspace)
{
    if (m_workspace == workspace)
        return;
    m_workspace = workspace;
    rewire();
    emit dependenciesChanged();
}

void SearchFocusColumnController::setSidebar(SidebarViewModel *sidebar)
{
    if (m_sidebar == sidebar)
        return;
    m_sidebar = sidebar;
    rewire();
    emit dependenciesChanged();
}

void SearchFocusColumnController::setAppState(AppState *appState)
{
    if (m_appState == appState)
        return;
    m_appState = appState;
    emit dependenciesChanged();
}

void SearchFocusColumnController::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    if (shown)
        appear();
    else
        disappear();
    emit shownChanged();
}

// The list, detail and selection handlers follow the models for as long as both are set.
void SearchFocusColumnController::rewire()
{
    // The old connections go first, before any early return, so replacing or clearing a model
    // leaves no handler attached to the previous pair.
    for (const auto &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    if (!m_workspace || !m_sidebar)
        return;
    // The present state becomes the baseline. A list loaded before the models were set is not
    // taken for a change, and a job already selected is not recorded as opened.
    m_lastJobIds = m_workspace->jobIds();
    m_lastSelectedJobId = m_sidebar->selectedJobId();
    // The list update is reconciled after the handler that changed the list has finished,
    // so a triage's own replacement of the selection is seen first.
    m_modelConnections = {
        connect(m_workspace, &SearchFocusWorkspaceViewModel::jobsChanged, this,
                &SearchFocusColumnController::reconcileJobsUpdate, Qt::QueuedConnection),
        connect(m_sidebar, &SidebarViewModel::detailJobIdChanged, this,
                [this] { reconcileDetailChange(m_sidebar->detailJobId(), true); }),
        connect(m_sidebar, &SidebarViewModel::selectedJobIdChanged, this,
                &SearchFocusColumnController::onSelectedJobChanged),
    };
}

void SearchFocusColumnController::appear()
{
    if (!m_workspace || !m_sidebar)
        return;
    AppEvents &events = AppEvents::shared();
    m_shownConnections = {
        connect(&events, &AppEvents::pelloraJobStatusDidChange, this, &SearchFocusColumnController::handleJobStatusChange),
        connect(&events, &AppEvents::pelloraActionReverted, this, &SearchFocusColumnController::handleActionReverted),
        connect(&events, &AppEvents::pelloraActionConfirmed, this, &SearchFocusColumnController::handleActionConfirmed),
        connect(&events, &AppEvents::pelloraJobFeedPreferencesDidChange, this, &SearchFocusColumnController::handleFilterChange),
        connect(&BrowseFilterState::shared(), &BrowseFilterState::filterGenerationChanged, this,
                &SearchFocusColumnController::handleFilterChange),
    };
    m_appearTask.start([this](CancellationToken token) -> QCoro::Task<> {
        QPointer<SearchFocusColumnController> self(this);
        // The first pass runs before the load, when a detail opened from elsewhere may be missing
        // from the list, and so marks it as protected. The pass after the load matches the
        // selection to the loaded ids without protecting it again.
        reconcileDetailChange(m_sidebar->detailJobId(), true);
        auto load = m_workspace->loadIfNeeded(token);
        co_await load;
        // The controller or either model may have been destroyed during the load, so all three are
        // tested before use.
        if (!self || !m_workspace || !m_sidebar)
            co_return;
        reconcileDetailChange(m_sidebar->detailJobId(), false);
        appState()->recordJobsTabOpened();
        appState()->recordInboxVisited();
    });
}

// Only the app event connections are dropped. Those made by rewire stay, so the selection still
// follows the list while the column is hidden.
void SearchFocusColumnController::disappear()
{
    m_appearTask.cancel();
    for (const auto &connection : std::as_const(m_shownConnections))
        disconnect(connection);
    m_shownConnections.clear();
}

void SearchFocusColumnController::reconcileDetailChange(std::optional<qint64> detail, bool protect)
{
    // Protection holds for one job: with 7 protected, a change to 9 or to no detail removes it,
    // while a repeated 7 keeps it.
    if (m_pushProtectedDetailJobId != detail)
        m_pushProtectedDetailJobId.reset();
    const auto pick = SearchFocusSelectionReconciliation::detailChangeSelection(detail, m_sidebar->selectedJobId(),
                                                                                m_workspace->jobIds());
    if (!pick)
        return;
    // Reached only when the reconciliation offers a selection, so a detail that needs no change of
    // selection is not newly protected.
    if (protect)
        m_pushProtectedDetailJobId = detail;
    m_sidebar->setSelectedJobId(pick);
}

void SearchFocusColumnController::reconcileJobsUpdate()
{
    const QList<qint64> ids = m_workspace->jobIds();
    // Several queued signals may arrive after one burst of changes. The first handles the final
    // list and the rest find equal ids and stop, as does a change to a job's contents that leaves
    // ids and order alone.
    if (ids == m_lastJobIds)
        return;
    const QList<qint64> oldIds = std::exchange(m_lastJobIds, ids);
    if (!ids.isEmpty())
        appState()->recordInboxJobsSeen();
    const auto result = SearchFocusSelectionReconciliation::reconciled(
        oldIds, ids, m_sidebar->selectedJobId(), m_sidebar->detailJobId(), m_pushProtectedDetailJobId);
    // The protection covers a single list change. It is cleared before the selection is written,
    // because writing the detail can run reconcileDetailChange, which may set it anew.
    m_pushProtectedDetailJobId.reset();
    writeSelection(result.selected, result.detail);
}

// The selection first, the detail second, so the detail written is the one that stays.
void SearchFocusColumnController::writeSelection(std::optional<qint64> selected, std::optional<qint64> detail)
{
    m_sidebar->selectJob(selected);
    m_sidebar->setDetailJobId(detail);
}

void SearchFocusColumnController::onSelectedJobChanged()
{
    const std::optional<qint64> selected = m_sidebar->selectedJobId();
    // The last value is updated even when the selection is cleared. Selecting 4, then nothing,
    // then 4 records two openings, while a repeated signal for 4 records one.
    const std::optional<qint64> previous = std::exchange(m_lastSelectedJobId, selected);
    if (!selected || selected == previous)
        return;
    appState()->recordJobDetailOpened();
    trackJobOpened(*selected);
}

void SearchFocusColumnController::openResult(qint64 jobId)
{
    if (!m_workspace || !m_sidebar)
        return;
    trackResultTapped(jobId, m_workspace->searchText());
    writeSelection(jobId, jobId);
}

bool SearchFocusColumnController::openInBrowser(qint64 jobId) const
{
    if (!m_workspace)
        return false;
    const QList<JobPosting> &jobs = m_workspace->jobs();
    const auto job = std::find_if(jobs.cbegin(), jobs.cend(), [jobId](const JobPosting &j) { return j.id() == jobId; });
    // StrictMode makes a malformed address an invalid QUrl instead of letting Qt correct it, so
    // the link gate judges the address as it was listed.
    if (job == jobs.cend() || job->jobUrl().isEmpty())
        return false;
    return LinkGate::open(QUrl(job->jobUrl(), QUrl::StrictMode));
}

bool SearchFocusColumnController::isSelected(const QVariant &jobId) const
{
    // An undefined value from QML arrives as an invalid QVariant and gives false, as does an empty
    // selection, which is unequal to any number.
    return m_sidebar && jobId.isValid() && m_sidebar->selectedJobId() == jobId.toLongLong();
}

void SearchFocusColumnController::handleJobStatusChange(const QVariantMap &userInfo)
{
    const std::optional<qint64> jobId = JobStatusEvents::jobId(userInfo);
    const bool optimistic = JobStatusEvents::isOptimistic(userInfo);
    // Without an id there is no row to remove, so the whole list is reloaded.
    if (!jobId) {
        m_workspace->startReloadJobs();
        return;
    }
    // An undone job has to come back into the list, which needs a reload. An optimistic undo
    // waits, since the server may not have it yet; handleActionConfirmed reloads when it is
    // confirmed.
    if (JobStatusEvents::action(userInfo) == JobAction::Undo) {
        if (!optimistic)
            m_workspace->startReloadJobs();
        return;
    }
    // Read before the removal, which takes the id out of the list. A job that was not listed
    // leaves the selection and detail alone; if 5 was both selected and open and the replacement
    // is 6, both move to 6.
    const bool listed = m_workspace->jobIds().contains(*jobId);
    const std::optional<qint64> replacement = m_workspace->removeTriagedJob(*jobId);
    if (listed) {
        if (m_sidebar->selectedJobId() == jobId)
            m_sidebar->selectJob(replacement);
        if (m_sidebar->detailJobId() == jobId)
            m_sidebar->setDetailJobId(replacement);
    }
    // An optimistic change is confirmed later through handleActionConfirmed, or taken back by
    // handleActionReverted. One that is already final is confirmed here.
    if (!optimistic) {
        auto confirm = m_workspace->confirmTriagedJob(*jobId);
        Q_UNUSED(confirm);
    }
}

void SearchFocusColumnController::handleActionReverted(const QVariantMap &userInfo)
{
    // The id is passed on even when it is missing, so the workspace decides what to revert. The
    // coroutine runs on after its task object goes out of scope.
    auto revert = m_workspace->revertTriagedJob(JobStatusEvents::jobId(userInfo));
    Q_UNUSED(revert);
}

void SearchFocusColumnController::handleActionConfirmed(const QVariantMap &userInfo)
{
    const std::optional<qint64> jobId = JobStatusEvents::jobId(userInfo);
    if (!jobId)
        return;
    if (JobStatusEvents::action(userInfo) == JobAction::Undo) {
        m_workspace->startReloadJobs();
        return;
    }
    auto confirm = m_workspace->confirmTriagedJob(*jobId);
    Q_UNUSED(confirm);
}

// A list that depends only on the focuses does not reload for a filter change.
void SearchFocusColumnController::handleFilterChange()
{
    // The fallback feed is the exception: while it is showing, even a focus-only list reloads.
    if (m_workspace->composition() == SearchFocusWorkspaceViewModel::Composition::FocusOnly
        && !m_workspace->isShowingFallbackFeed())
        return;
    m_workspace->startReloadJobs();
}
