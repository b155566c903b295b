/*
 * Works on state that lives elsewhere: the sidebar holds the selected and detail ids, the feed
 * holds the rows, and the getters and setters here read and write through both. A triage starts in
 * perform, which posts a status event and then sends the request. The status handler moves the
 * selection off a row that no longer fits the filter and has its removal committed after a delay,
 * and a later confirmed or reverted event settles the change in the feed. The coroutines hold the
 * controller through a QPointer, because it can be destroyed while they wait, and test it before
 * they use it again.
 */
#include "feed/JobListController.h"

#include "analytics/AnalyticsService.h"
#include "core/AppEvents.h"
#include "core/Clock.h"
#include "feed/JobListSelectionReconciliation.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobFeedQueryPolicy.h"
#include "jobs/JobShortcutResolver.h"
#include "jobs/JobStatusEvents.h"
#include "jobs/JobStatusPolicy.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"
#include "sidebar/SidebarViewModel.h"
#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"
#include "state/JobDetailReads.h"

// The selection side of the job list: the selected and detail job kept in step with the
// rows, departing rows faded and committed, and optimistic triage from the row menu and
// the keyboard.

namespace {

// A dependency left null stands for the shared instance, so callers need no null check of their
// own.
template<typename T>
T &selectionServiceOrShared(T *given)
{
    return given ? *given : T::shared();
}

// QVariant also converts numeric text, so 42 and "42" both give 42, while "abc", a null and an
// invalid value give no id.
std::optional<qint64> jobIdFromValue(const QVariant &value)
{
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok && value.isValid() && !value.isNull() ? std::optional(id) : std::nullopt;
}

} // namespace

// --- the two ids ---------------------------------------------------------------------------

std::optional<qint64> JobListController::selectedJobId() const
{
    // The QPointer turns null when the sidebar is destroyed, so a list without a sidebar has no
    // selection instead of a dangling one.
    return m_sidebar ? m_sidebar->selectedJobId() : std::nullopt;
}

std::optional<qint64> JobListController::detailJobId() const
{
    return m_sidebar ? m_sidebar->detailJobId() : std::nullopt;
}

// No selection becomes an invalid QVariant, which QML sees as undefined, and not as a job id of 0.
QVariant JobListController::selectedJobIdValue() const
{
    const auto id = selectedJobId();
    return id ? QVariant(*id) : QVariant();
}

// -1 has two meanings: no job is selected, or the selected job is not among the loaded rows.
int JobListController::selectedRow() const
{
    const auto id = selectedJobId();
    return id ? m_feed->indexOfJob(*id).value_or(-1) : -1;
}

// Through the sidebar, so that a selected job is also opened in the detail column.
void JobListController::setSelectedJobId(std::optional<qint64> id)
{
    if (!m_sidebar)
        return;
    // The order matters: the row is offered before the sidebar learns of the id. The prefetch step
    // runs for an empty id too, because it also ends the wait begun for the previous selection.
    offerRowToDetail(id);
    m_sidebar->selectJob(id);
    prefetchDetailAfter(id);
}

// Moves the detail id by itself: unlike setSelectedJobId, it neither calls selectJob nor touches
// the prefetch.
void JobListController::setDetailJobId(std::optional<qint64> id)
{
    if (!m_sidebar)
        return;
    offerRowToDetail(id);
    m_sidebar->setDetailJobId(id);
}

// Before the detail column hears of the job, so that its header can be drawn from the row.
void JobListController::offerRowToDetail(std::optional<qint64> id)
{
    // Callers must have checked m_sidebar already, as it is dereferenced below without a test. A
    // job that has no row is not offered.
    if (!id)
        return;
    if (const auto row = m_feed->indexOfJob(*id))
        m_sidebar->offerDetailRow(m_feed->jobs().at(*row));
}

// While the user reads a job, the next row's detail is fetched into the client's cache, so
// that ↓ or a triage key shows it whole at once. After a pause (holding ↓ passes rows without
// fetching each of them), one at a time, only when the cache holds nothing and the feed's own
// prefetch is not already fetching it, and only a read.
void JobListController::prefetchDetailAfter(std::optional<qint64> id)
{
    // Cancelled before the early return below, so a selection with no next row also ends the wait
    // begun for the previous one.
    m_detailPrefetch.cancel();
    const std::optional<int> row = id && m_appeared ? m_feed->indexOfJob(*id) : std::nullopt;
    // The last row has no successor: with 5 rows, row 3 prefetches row 4, while row 4 stops here
    // as 4 + 1 >= 5.
    if (!row || *row + 1 >= m_feed->jobs().size())
        return;
    const qint64 next = m_feed->jobs().at(*row + 1).id();
    m_detailPrefetch.start([self = Self(this), next](CancellationToken token) {
        return prefetchDetail(self, next, token);
    });
}

QCoro::Task<> JobListController::prefetchDetail(Self self, qint64 jobId, CancellationToken token)
{
    // The controller is used here without a check, so it must still exist when the coroutine
    // begins; after the wait it has to be tested first.
    auto pause = selectionServiceOrShared(self->m_dependencies.clock).sleep(detailPrefetchDelay, token);
    const bool elapsed = co_await pause;
    // self is tested first because the last condition reads a member through it. A prefetch that
    // finds another in flight gives up and is not queued; the next selection change makes a new
    // attempt.
    if (!self || !elapsed || token.isCancelled() || self->m_detailPrefetchInFlight)
        co_return;
    APIClient &api = selectionServiceOrShared(self->m_dependencies.apiClient);
    // The feed reads its first rows ahead itself after a load: one request for the job is enough.
    if (JobEndpoints::cachedJobDetailForDisplay(api, jobId) || self->m_feed->prefetchesDetail(jobId)
        || JobDetailReads::isReading(api, jobId))
        co_return;
    // Set with no wait since the test above, so two prefetches cannot both pass it. getJob is not
    // given the token, so cancelling does not tell a request already sent to stop, and this flag
    // holds further ones back until its answer arrives.
    self->m_detailPrefetchInFlight = true;
    // The client keeps the answer in its detail cache; nothing here reads it.
    const JobDetailReads::Claim claim(api, jobId);
    // The claim above is a local of the coroutine, so it is held across the whole request and
    // released when the coroutine ends.
    auto fetch = JobEndpoints::getJob(api, jobId, false);
    co_await fetch;
    // If the controller went away during the fetch, its flag went with it and there is nothing to
    // reset.
    if (self)
        self->m_detailPrefetchInFlight = false;
}

void JobListController::selectRow(int row)
{
    // Any row outside the list clears the selection, not just -1, so a row number left over from a
    // longer list cannot read past the end.
    if (row < 0 || row >= m_feed->jobs().size()) {
        setSelectedJobId(std::nullopt);
        return;
    }
    setSelectedJobId(m_feed->jobs().at(row).id());
}

void JobListController::moveSelection(int delta)
{
    // Without this return an empty list would reach selectRow(0), which is out of range there and
    // would clear the selection.
    if (m_feed->jobs().isEmpty())
        return;
    const int current = selectedRow();
    // With no selected row, any delta lands on row 0. Otherwise the target stops at the ends: with
    // 5 rows, row 3 moved by 3 gives 6, clamped to 4.
    const int target = current < 0 ? 0 : std::clamp(current + delta, 0, int(m_feed->jobs().size()) - 1);
    selectRow(target);
}

void JobListController::onSelectionChanged()
{
    // Emitted even when the id is unchanged, since selectedRow shares this signal and the same job
    // may now stand at another row.
    emit selectionChanged();
    const auto id = selectedJobId();
    if (id == m_lastSelectedJobId)
        return;
    // Remembered before the appearance test, so a job selected before the list appears is not
    // counted as opened when the same id is reported again later. Clearing is remembered too: job
    // 7, then none, then job 7 again counts as two openings.
    m_lastSelectedJobId = id;
    if (!id || !m_appeared)
        return;
    selectionServiceOrShared(m_dependencies.appState).recordJobDetailOpened();
    AnalyticsService &analytics = selectionServiceOrShared(m_dependencies.analytics);
    analytics.track(QStringLiteral("job_opened"), {{QStringLiteral("job_id"), *id},
                                                   {QStringLiteral("section"), sectionValue()},
                                                   {QStringLiteral("surface"), QStringLiteral("job_list")}});
    // Trimmed, so a search of blanks alone does not count as a search result being opened.
    const QString query = m_feed->searchText().trimmed();
    if (!query.isEmpty())
        analytics.track(QStringLiteral("search_result_tapped"), {{QStringLiteral("query"), query},
                                                                 {QStringLiteral("job_id"), *id},
                                                                 {QStringLiteral("section"), sectionValue()}});
}

void JobListController::autoSelectFirstJobIfNeeded()
{
    // Does nothing while any job is selected, even one without a row; callers that want the first
    // row chosen afresh must clear the selection first.
    if (selectedJobId() || m_feed->jobs().isEmpty())
        return;
    const qint64 first = m_feed->jobs().first().id();
    setSelectedJobId(first);
    setDetailJobId(first);
    selectionServiceOrShared(m_dependencies.appState).recordJobDetailOpened();
}

// Settles the two ids against the new rows, and the first case that fits wins. With rows 11, 12,
// 13: detail 13 and selected 12 selects 13; detail 20 and selected 12 moves the detail to 12;
// detail 20 with nothing else selected is replaced by the first row or only loses its selection,
// as the policy decides.
void JobListController::reconcileSelectionAfterJobsUpdate()
{
    using namespace JobListSelectionReconciliation;
    const bool empty = m_feed->jobs().isEmpty();
    // The policy may leave both ids untouched, judging by whether the list is empty, has loaded
    // successfully and carries an error.
    if (shouldDeferStaleDetailReplacement(empty, m_feed->hasLoadedSuccessfully(), m_feed->errorMessage()))
        return;
    // A copy (shared, not copied): the changes below may change the rows.
    const QList<qint64> visible = m_feed->jobIds();
    // Both ids are read once, before any setter runs, so the cases below all judge the same
    // starting state.
    const auto detail = detailJobId();
    const auto selected = selectedJobId();
    if (!detail) {
        if (empty) {
            setSelectedJobId(std::nullopt);
            return;
        }
        if (selected && visible.contains(*selected))
            return;
        // Cleared first because autoSelectFirstJobIfNeeded returns at once while a job, even one
        // without a row, is selected.
        setSelectedJobId(std::nullopt);
        autoSelectFirstJobIfNeeded();
        return;
    }
    // The detail job takes precedence over the selected one: while it still has a row, the
    // selection is brought to it.
    if (visibleSelection(*detail, visible)) {
        setSelectedJobId(detail);
        return;
    }
    // The detail job has lost its row but another selected job still has one, so the detail
    // follows the selection and does not jump to the top.
    if (selected && *selected != *detail && visible.contains(*selected)) {
        setDetailJobId(selected);
        return;
    }
    if (shouldReplaceStaleDetail(*detail, selected)) {
        // Both ids are cleared before the first row is chosen, because on an empty list the
        // automatic selection does nothing and the old job would otherwise not be let go.
        setSelectedJobId(std::nullopt);
        setDetailJobId(std::nullopt);
        autoSelectFirstJobIfNeeded();
        return;
    }
    setSelectedJobId(std::nullopt);
}

// `index` is the row of the changed job in the current list, so this has to run before the feed
// takes that row out.
void JobListController::advanceSelectionIfNeeded(qint64 changedJobId, int index)
{
    const bool selected = selectedJobId() == changedJobId;
    const bool detail = detailJobId() == changedJobId;
    if (!selected && !detail)
        return;
    const auto next = JobListSelectionReconciliation::nextJobId(m_feed->jobIds(), index);
    if (selected)
        setSelectedJobId(next);
    // Read again instead of using `detail`, because setSelectedJobId goes through the sidebar and
    // may already have moved the detail job on.
    if (detailJobId() == changedJobId)
        setDetailJobId(next);
}

// --- status events -----------------------------------------------------------------------

void JobListController::handleStatusChange(const QVariantMap &userInfo)
{
    const auto jobId = JobStatusEvents::jobId(userInfo);
    if (!jobId)
        return;
    const auto status = JobStatusEvents::status(userInfo);
    const bool optimistic = JobStatusEvents::isOptimistic(userInfo);
    const auto row = m_feed->indexOfJob(*jobId);
    // Only a job that has a row here and whose new status no longer fits the filter departs; every
    // other change is handed to the feed further down.
    if (row && !JobFeedQueryPolicy::matches(status, m_feed->statusFilter())) {
        // Comes before the buffering because the row number is only valid while the rows are
        // unchanged. The selection therefore moves on even when the feed then declines to buffer
        // the job and no removal is scheduled.
        advanceSelectionIfNeeded(*jobId, *row);
        if (!m_feed->bufferForRemovalIfNeeded(*jobId, status, optimistic))
            return;
        scheduleRemoval(*jobId);
        return;
    }
    // A job whose status fits the filter again keeps its row: if it left at 0 ms and comes back at
    // 150 ms, the commit due at 300 ms is called off.
    cancelScheduledRemoval(*jobId);
    const bool reload = m_feed->handleExternalStatusChange(*jobId, status, JobStatusEvents::previousStatus(userInfo),
                                                           JobStatusEvents::previousStatusKnown(userInfo), optimistic);
    // The feed may have dropped the selected job while taking in the change; the selection then
    // falls to the first row, or to none in an empty list.
    if (selectedJobId() == *jobId && !m_feed->indexOfJob(*jobId))
        setSelectedJobId(m_feed->jobs().isEmpty() ? std::nullopt : std::optional(m_feed->jobs().first().id()));
    if (reload)
        m_feed->startRefresh();
}

void JobListController::scheduleRemoval(qint64 jobId)
{
    // The mark lets the row be shown as leaving while it is still in the list; either the commit
    // or a cancellation takes it off again.
    m_feed->setPendingRemoval(jobId, true);
    // operator[] adds an empty entry on first use. Each job has its own handle, so several rows
    // can be leaving at once, each on its own delay.
    auto &handle = m_pendingRemovalTasks[jobId];
    if (!handle)
        handle = std::make_unique<TaskHandle>();
    handle->start([self = Self(this), jobId](CancellationToken token) { return commitAfterDelay(self, jobId, token); });
}

void JobListController::cancelScheduledRemoval(qint64 jobId)
{
    // Erasing a job that has no entry does nothing, so callers need not know whether a removal was
    // scheduled.
    m_pendingRemovalTasks.erase(jobId); // the handle cancels its task as it goes
    m_feed->setPendingRemoval(jobId, false);
}

QCoro::Task<> JobListController::commitAfterDelay(Self self, qint64 jobId, CancellationToken token)
{
    Clock &clock = selectionServiceOrShared(self->m_dependencies.clock);
    auto pause = clock.sleep(removalDelay, token);
    co_await pause;
    // The result of the sleep is not looked at; the token tells whether the removal was called off
    // during the wait.
    if (!self || token.isCancelled())
        co_return;
    self->m_feed->setPendingRemoval(jobId, false);
    // Past its last check, so dropping its handle here cancels nothing that matters.
    self->m_pendingRemovalTasks.erase(jobId);
    // Last, when neither mark nor handle is left for the job. If the commit led to a new removal
    // for the same job, an erase after it would drop the new handle.
    self->m_feed->commitRemoval(jobId);
}

void JobListController::handleConfirmed(const QVariantMap &userInfo)
{
    const auto jobId = JobStatusEvents::jobId(userInfo);
    if (!jobId)
        return;
    startTask(settleConfirmed(Self(this), *jobId, JobStatusEvents::status(userInfo)));
}

QCoro::Task<> JobListController::settleConfirmed(Self self, qint64 jobId, std::optional<JobUserStatus> status)
{
    auto settle = self->m_feed->handleOptimisticMutationSettled(jobId);
    const bool settled = co_await settle;
    if (!self)
        co_return;
    // The filter is read after the wait, because the list may have been given another section
    // meanwhile and the status must be judged against what it shows now.
    const bool matches = JobFeedQueryPolicy::matches(status, self->m_feed->statusFilter());
    self->reconcileSelectionAfterMutationSettlement(jobId, settled, matches);
}

void JobListController::reconcileSelectionAfterMutationSettlement(qint64 departedJobId, bool didSettleMutation,
                                                                  bool resultingStatusMatchesCurrentFilter)
{
    // Checked before the general reconciliation: a detail job that left through this very mutation
    // can be replaced by the first row, whereas the general path might keep it open. The policy
    // also weighs whether the feed settled anything and whether the job's new status still belongs
    // in this list.
    if (JobListSelectionReconciliation::shouldReplaceDepartedMutationDetail(
            detailJobId(), departedJobId, m_feed->jobIds(), didSettleMutation, resultingStatusMatchesCurrentFilter)) {
        setSelectedJobId(std::nullopt);
        setDetailJobId(std::nullopt);
        autoSelectFirstJobIfNeeded();
        return;
    }
    reconcileSelectionAfterJobsUpdate();
}

void JobListController::handleReverted(const QVariantMap &userInfo)
{
    const auto jobId = JobStatusEvents::jobId(userInfo);
    if (!jobId)
        return;
    // A missing value, or one that is not a string, becomes a null string, which is how the feed
    // is told that there is no previous status to name.
    const QVariant previous = userInfo.value(JobStatusEvents::revertedPreviousStatusKey());
    const QString previousRaw = previous.typeId() == QMetaType::QString ? previous.toString() : QString();
    // The timer goes first, or its commit could take the row out again just after the revert has
    // brought it back. The feed then undoes both kinds of change, a buffered removal and a status
    // changed in place.
    cancelScheduledRemoval(*jobId);
    m_feed->revertRemoval(*jobId);
    m_feed->revertInPlaceStatus(*jobId, previousRaw);
    // The job is selected again only when nothing else is, so a refusal that arrives late does not
    // pull the user away from the job they have moved on to.
    if (!selectedJobId() && m_feed->indexOfJob(*jobId))
        setSelectedJobId(jobId);
    startTask(settleReverted(Self(this), *jobId));
}

QCoro::Task<> JobListController::settleReverted(Self self, qint64 jobId)
{
    auto settle = self->m_feed->handleOptimisticMutationSettled(jobId);
    // The result is not needed and the controller is not used after the wait, so no check of self
    // follows.
    co_await settle;
}

// --- triage ---------------------------------------------------------------------------------

void JobListController::performRowAction(const QString &actionRaw, const QVariant &jobIdValue)
{
    const auto action = JobActions::fromRawValue(actionRaw);
    const auto jobId = jobIdFromValue(jobIdValue);
    // An unknown action name or an unusable id is ignored without any message.
    if (action && jobId)
        perform(*action, *jobId, TriageRoad::RowMenu);
}

// Optimistic: announced at once, then sent; the answer confirms or reverts it.
void JobListController::perform(JobAction action, qint64 jobId, TriageRoad road)
{
    const auto row = m_feed->indexOfJob(jobId);
    if (!row)
        return;
    const JobPosting &job = m_feed->jobs().at(*row);
    // Status and title are copied now, because `job` refers into the feed's list and the selection
    // and the event below may change the rows.
    const std::optional<JobUserStatus> previous = job.userStatus();
    const QString title = job.title();
    // The job is selected before the event is posted, since advanceSelectionIfNeeded only moves on
    // from a selected or detail job. Triage from the menu of an unselected row thus also ends on
    // the row that follows it.
    setSelectedJobId(jobId);
    const std::optional<JobUserStatus> status = JobStatusPolicy::status(action);
    // The same id goes with the announcement and with its later confirmation or revert, which ties
    // the three events to one operation.
    const QString operationID = JobStatusEvents::makeOperationID();
    JobStatusEvents::post(jobId, action, status, true, previous, true, operationID);
    if (road == TriageRoad::Keys && action != JobAction::Undo) {
        QVariantMap toast{{QStringLiteral("jobId"), jobId},
                          {QStringLiteral("action"), JobActions::rawValue(action)},
                          {QStringLiteral("title"), title}};
        // The key is left out when the job had no status, so a receiver must treat its absence as
        // "none".
        if (previous)
            toast.insert(QStringLiteral("previousStatus"), JobUserStatuses::rawValue(*previous));
        emit AppEvents::shared().pelloraActionToast(toast);
    }
    ApplyConfirmationCoordinator &prompts = selectionServiceOrShared(m_dependencies.applyConfirmation);
    // Only Check Later schedules a follow-up prompt; any other action, Undo included, withdraws
    // the one pending for this job.
    if (action == JobAction::CheckLater)
        prompts.scheduleFollowUp(jobId, prompts.followUpDelayNanoseconds());
    else
        prompts.cancelFollowUp(jobId);
    startTask(sendAction(Self(this), action, jobId, previous, operationID, title, road));
}

QCoro::Task<> JobListController::sendAction(Self self, JobAction action, qint64 jobId,
                                            std::optional<JobUserStatus> previous, QString operationID, QString title,
                                            TriageRoad road)
{
    // The answer is settled even when the list has gone meanwhile (another section opened):
    // the announced change waits for its confirmation or revert in the sidebar, the detail
    // pane and the prompts, so the services are taken now and the list is not needed later.
    APIClient &api = selectionServiceOrShared(self->m_dependencies.apiClient);
    // Held weakly because either service may be destroyed before the answer comes; each is tested
    // before it is used.
    QPointer<AppState> appState(&selectionServiceOrShared(self->m_dependencies.appState));
    QPointer<ApplyConfirmationCoordinator> prompts(&selectionServiceOrShared(self->m_dependencies.applyConfirmation));
    auto request = JobEndpoints::updateJobStatus(api, jobId, action);
    const auto answer = co_await request;
    // Both must hold: the request went through and the reply itself reports success. A reply that
    // arrives with success false is handled as a refusal.
    if (answer.ok() && answer.value().success) {
        if (action != JobAction::Undo && appState)
            appState->recordFirstJobActionTaken();
        JobStatusEvents::postConfirmed(jobId, action, JobStatusPolicy::status(action), false, operationID);
        co_return;
    }
    // Puts the prompts back as they were before perform. If a Check Later job was marked applied
    // and the server refused, perform had cancelled its follow-up, so it is scheduled again here
    // with the full delay.
    if (prompts) {
        prompts->cancelFollowUp(jobId);
        if (JobStatusPolicy::canonical(previous) == JobUserStatus::CheckLater)
            prompts->scheduleFollowUp(jobId, prompts->followUpDelayNanoseconds());
    }
    // The key's undo toast offers to take back a change that never happened: an undo from
    // it would move the job on the server for the first time. It goes before the revert,
    // as the detail pane's does.
    if (road == TriageRoad::Keys && action != JobAction::Undo)
        emit AppEvents::shared().pelloraToastDismiss();
    // Carries the status from before the action, so that listeners can put it back, and the
    // operation id of the announcement it takes back.
    JobStatusEvents::postReverted(jobId, previous, operationID);
    // The row menu's refusal shows only as its row coming back.
    if (road == TriageRoad::RowMenu || (!answer.ok() && answer.error().isStale()))
        co_return;
    // Reached on the key road only, for a refused Undo as well, although an Undo had no toast to
    // dismiss.
    emit AppEvents::shared().pelloraInfoToast({{QStringLiteral("message"), tr("Failed to update job status for “%1”").arg(title)}});
}

// The keys act on the selected row as the detail pane's do, and only where its status
// offers the action: Z is the row's undo (while the undo toast shows, the window takes Z
// first for the toast's move).
bool JobListController::handleTriageKey(const QString &key)
{
    const auto selected = selectedJobId();
    const auto row = selected ? m_feed->indexOfJob(*selected) : std::nullopt;
    // False tells the caller that the key was not used here. The selected job must have a row,
    // because its current status decides what the key means.
    if (!row || key.size() != 1)
        return false;
    const auto action = JobShortcutResolver::action(key, m_feed->jobs().at(*row).userStatus());
    if (!action)
        return false;
    perform(*action, *selected, TriageRoad::Keys);
    // True means that the action was started, not that the server accepted it; a refusal comes
    // later as a revert.
    return true;
}

// --- what the list shows -------------------------------------------------------------------

QString JobListController::contentState() const
{
    const bool empty = m_feed->jobs().isEmpty();
    // Tested ahead of the plain empty case, which would otherwise claim it: an empty favourites
    // list meets the condition for "empty" as well.
    if (m_feed->favoriteCompaniesOnly() && m_feed->hasLoadedSuccessfully() && empty && !m_feed->isLoading()
        && !m_feed->errorMessage())
        return QStringLiteral("favoritesEmpty");
    // An error takes over the list only when there are no rows; if a reload fails with 20 rows
    // loaded, the state is still "rows".
    if (m_feed->errorMessage() && empty)
        return QStringLiteral("error");
    // Existing rows keep showing during a reload. "empty" needs a finished, successful load, so an
    // empty list that is reloading falls through to "loading".
    if ((!m_feed->isLoading() && m_feed->hasLoadedSuccessfully()) || !empty)
        return m_feed->hasLoadedSuccessfully() && empty ? QStringLiteral("empty") : QStringLiteral("rows");
    return QStringLiteral("loading");
}

QString JobListController::emptyTitle() const
{
    // A search outranks the section: its empty result is explained by the query, whichever folder
    // is open.
    if (!m_feed->searchText().isEmpty())
        return QStringLiteral("No matches yet");
    const bool sponsorship = selectionServiceOrShared(m_dependencies.browseFilters).sponsorshipFilter() != SponsorshipFilterMode::All;
    switch (m_section) {
    case SidebarSection::NewJobs:
        return sponsorship ? QStringLiteral("No new jobs match your filters") : QStringLiteral("Inbox is clear");
    case SidebarSection::BestMatch:
        return QStringLiteral("No best-match jobs right now");
    // Applying shares the wording of Check Later, here and in the subtitle, so a change to one
    // text affects both sections.
    case SidebarSection::CheckLater:
    case SidebarSection::Applying:
        return QStringLiteral("No jobs in Check Later");
    case SidebarSection::Applied:
        return QStringLiteral("No jobs in Applied");
    case SidebarSection::NotInterested:
        return QStringLiteral("No jobs in Not Interested");
    default:
        return QStringLiteral("No jobs found");
    }
}

QString JobListController::emptySubtitle() const
{
    if (!m_feed->searchText().isEmpty())
        return QStringLiteral("Try a broader query or clear search.");
    // The filter note replaces the subtitle of New Jobs and Best Match alone, while in the title
    // the filter changes New Jobs only.
    const bool sponsorship = selectionServiceOrShared(m_dependencies.browseFilters).sponsorshipFilter() != SponsorshipFilterMode::All;
    const QString sponsorshipText = QStringLiteral(
        "Your sponsorship filter is active \u2014 only ~15% of postings state a policy, and other filters may narrow "
        "results further. Clear it in Filters to see every new job.");
    switch (m_section) {
    case SidebarSection::NewJobs:
        return sponsorship ? sponsorshipText : QStringLiteral("You're caught up. New opportunities will appear here.");
    case SidebarSection::BestMatch:
        return sponsorship ? sponsorshipText : QStringLiteral("Top-ranked roles from your inbox will appear here.");
    case SidebarSection::CheckLater:
    case SidebarSection::Applying:
        return QStringLiteral("Save jobs for later review and they\u2019ll show up here.");
    case SidebarSection::Applied:
        return QStringLiteral("Confirmed applications will appear here.");
    case SidebarSection::NotInterested:
        return QStringLiteral("Jobs marked Not Interested land here so your inbox stays clean.");
    default:
        return QStringLiteral("Adjust your filters to see more opportunities.");
    }
}

QString JobListController::sortHint() const
{
    // An empty string means there is no hint: Best Match and sections that are not job lists show
    // none.
    if (m_section == SidebarSection::BestMatch || !SidebarSections::isJobSection(m_section))
        return {};
    return m_feed->sortOrder() == JobSort::Match ? QStringLiteral("Sorted by match score, not posting date")
                                                 : QStringLiteral("Sorted by newest activity");
}

QString JobListController::newJobsBannerText() const
{
    const auto since = selectionServiceOrShared(m_dependencies.appState).lastJobsOpenedAt();
    // Without a recorded last visit there is nothing to compare with, so no banner is shown.
    if (m_section != SidebarSection::NewJobs || !since)
        return {};
    const QDateTime now = selectionServiceOrShared(m_dependencies.clock).now();
    // Counts the rows loaded so far, so the number can grow as further pages come in. A single
    // `now` is used for the whole count, so all rows are measured against the same moment.
    const auto fresh = std::count_if(m_feed->jobs().begin(), m_feed->jobs().end(),
                                     [&](const JobPosting &job) { return job.isNewSince(since, now); });
    if (fresh == 0)
        return {};
    // The second argument is the plural ending: 1 gives "1 new job since you last checked", 3
    // gives "3 new jobs since you last checked".
    return QStringLiteral("%1 new job%2 since you last checked").arg(fresh).arg(fresh == 1 ? "" : "s");
}
