/*
 * Keeps the job list, focus queue, search text, loading flag and error message of the tracker, and
 * runs the requests behind them. A load takes a ticket before its request, and finishLoad decides
 * after the reply whether the result may still be shown. Writes pass through settle, then go to
 * analytics and are announced; a stage move also reloads the list. The model can be destroyed
 * while a request runs, so its coroutines hold a QPointer to it and check that after the reply
 * before touching a member.
 */
#include "tracker/TrackerViewModel.h"

#include "analytics/AnalyticsService.h"
#include "core/AppEvents.h"
#include "core/GraphemeCount.h"
#include "jobs/JobEndpoints.h"
#include "tracker/TrackerEndpoints.h"

namespace {

// Warms the detail cache in the background; nobody waits for it.
QCoro::Task<> warmTrackedJobDetails(QPointer<APIClient> api, QList<qint64> ids, int limit)
{
    // This task is started without being awaited, so it takes its arguments by value: they live on
    // in the coroutine frame after the caller has returned.
    if (!api)
        co_return;
    auto warm = JobEndpoints::prefetchJobDetails(*api, ids, limit);
    co_await warm;
}

// Tells the tracker screens and the app that a job changed stage.
void announceStageMove(TrackerChangeNotifier *changes, AppEvents &events)
{
    // The notifier may have been destroyed while the request ran; the app-wide event goes out
    // regardless.
    if (changes)
        emit changes->trackedJobChanged();
    // A stage is also the job's status (applied, not interested …): the folder counts
    // follow at once, as after a triage. The payload is empty because the reply's status
    // may be absent; receivers then recount every folder.
    emit events.pelloraJobStatusDidChange({});
}

} // namespace

TrackerViewModel::TrackerViewModel(QObject *parent) : TrackerViewModel(Dependencies{}, parent) {}

TrackerViewModel::TrackerViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_api(dependencies.apiClient ? dependencies.apiClient : &APIClient::shared())
    , m_prefetchDetails(std::move(dependencies.prefetchDetails))
    , m_changes(dependencies.changes ? dependencies.changes : &TrackerChangeNotifier::shared())
{
    // The default drops the task it starts, so prefetch returns without waiting for the details.
    // An injected function replaces it entirely.
    if (!m_prefetchDetails) {
        m_prefetchDetails = [](APIClient &api, QList<qint64> ids, int limit) {
            warmTrackedJobDetails(QPointer<APIClient>(&api), std::move(ids), limit);
        };
    }
}

TrackerViewModel::~TrackerViewModel() = default;

// Starts no load: filteredJobs narrows the loaded rows by the new text, and the server sees it
// with the next loadJobs.
void TrackerViewModel::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
}

void TrackerViewModel::setErrorMessage(std::optional<QString> message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    emit errorMessageChanged();
}

QList<TrackerJob> TrackerViewModel::filteredJobs() const
{
    if (m_searchText.isEmpty())
        return m_jobs;
    // Both sides are lower-cased, so "DEV" finds "Senior Developer". The text is not trimmed, so a
    // trailing blank has to match as well.
    const QString needle = m_searchText.toLower();
    QList<TrackerJob> out;
    for (const TrackerJob &job : m_jobs) {
        if (job.title.toLower().contains(needle) || job.companyName.toLower().contains(needle))
            out.append(job);
    }
    return out;
}

// Tickets are appended, so their order is the order in which the loads began, and finishLoad
// relies on it. As long as the model lives, each ticket must be handed back to finishLoad with the
// same list, or the loading flag stays on.
std::shared_ptr<TrackerViewModel::LoadTicket> TrackerViewModel::beginLoad(Tickets &tickets)
{
    auto ticket = std::make_shared<LoadTicket>();
    tickets.append(ticket);
    refreshLoading();
    return ticket;
}

// Tells whether the reply may be shown, and removes the ticket either way. Take loads A, B and C,
// begun in that order: if B answers first, A is superseded and its later reply is dropped, while C
// still counts. If B fails first, its error is not shown, because C is newer.
bool TrackerViewModel::finishLoad(Tickets &tickets, const std::shared_ptr<LoadTicket> &ticket, bool cancelled,
                                  bool answered)
{
    const qsizetype index = tickets.indexOf(ticket);
    // A failure speaks only for the newest load: a later one still under way answers for
    // the list, and its rows must not come up under an older load's error.
    const bool newest = index == tickets.size() - 1;
    const bool applies = !cancelled && !ticket->superseded && (answered || newest);
    // Fresh rows answer for every load started before this one.
    if (applies && answered) {
        for (qsizetype i = 0; i < index; ++i)
            tickets[i]->superseded = true;
    }
    // The removal comes after the marking, which needs the index, and before refreshLoading, which
    // looks at the loads that are left.
    tickets.removeAt(index);
    refreshLoading();
    return applies;
}

void TrackerViewModel::refreshLoading()
{
    // One flag serves both lists: it stays true while a focus load runs on after the last stage
    // load has ended.
    const bool loading = !m_stageLoads.isEmpty() || !m_focusLoads.isEmpty();
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void TrackerViewModel::prefetch(QList<qint64> ids, int limit)
{
    if (!ids.isEmpty())
        m_prefetchDetails(*m_api, std::move(ids), limit);
}

void TrackerViewModel::fail(const std::optional<QString> &serverError, const QString &fallback)
{
    setErrorMessage(serverError ? *serverError : fallback);
}

namespace {

bool isAbandonedTrackerLoad(const APIError &error, const CancellationToken &token)
{
    // Such a load ends silently, without an error message.
    return token.isCancelled() || error.isStale();
}

} // namespace

QCoro::Task<> TrackerViewModel::loadJobs(std::optional<TrackerStageFilter> stage, CancellationToken token)
{
    QPointer<TrackerViewModel> self(this);
    // Without a stage the current one is loaded again. m_currentStage moves on only when the new
    // rows are in, so a failed switch leaves the old stage with its old rows.
    const TrackerStageFilter loading = stage.value_or(m_currentStage);
    auto ticket = beginLoad(m_stageLoads);
    setErrorMessage(std::nullopt);
    TrackerEndpoints::JobsQuery query;
    query.stage = loading;
    if (!m_searchText.isEmpty())
        query.search = m_searchText;
    auto replyTask = TrackerEndpoints::getTrackerJobs(*m_api, query);
    const auto reply = co_await replyTask;
    // The tickets are gone together with the model, so there is nothing to hand back here.
    if (!self)
        co_return;
    const bool cancelled = token.isCancelled() || (!reply.ok() && isAbandonedTrackerLoad(reply.error(), token));
    // ok() speaks for the request and success for the server's verdict; rows count as fresh only
    // when both hold.
    const bool answered = reply.ok() && reply.value().success;
    if (!finishLoad(m_stageLoads, ticket, cancelled, answered))
        co_return;
    if (!reply.ok()) {
        setErrorMessage(reply.error().errorDescription());
        co_return;
    }
    if (!answered) {
        fail(reply.value().error, QStringLiteral("Failed to load tracker jobs"));
        co_return;
    }
    // The message cleared at the start may have been replaced since: if a newer load failed first,
    // its error is up when this older one answers.
    setErrorMessage(std::nullopt);
    // A successful reply without a job list empties the rows instead of keeping the old ones.
    m_jobs = reply.value().jobs.value_or(QList<TrackerJob>());
    emit jobsChanged();
    if (m_currentStage != loading) {
        m_currentStage = loading;
        emit currentStageChanged();
    }
    AnalyticsService::shared().track(QStringLiteral("tracker_viewed"),
                                     {{QStringLiteral("stage"), TrackerStageFilters::rawValue(loading)},
                                      {QStringLiteral("result_count"), int(m_jobs.size())}});
    QList<qint64> ids;
    for (const TrackerJob &job : std::as_const(m_jobs))
        ids.append(job.id);
    prefetch(ids, 6);
}

// Runs the same course as loadJobs but with its own tickets, so a focus load never supersedes a
// stage load. The loading flag and the error message are shared by both.
QCoro::Task<> TrackerViewModel::loadFocus(CancellationToken token)
{
    QPointer<TrackerViewModel> self(this);
    auto ticket = beginLoad(m_focusLoads);
    setErrorMessage(std::nullopt);
    auto replyTask = TrackerEndpoints::getTrackerFocus(*m_api, 40);
    const auto reply = co_await replyTask;
    if (!self)
        co_return;
    const bool cancelled = token.isCancelled() || (!reply.ok() && isAbandonedTrackerLoad(reply.error(), token));
    const bool answered = reply.ok() && reply.value().success;
    if (!finishLoad(m_focusLoads, ticket, cancelled, answered))
        co_return;
    if (!reply.ok()) {
        setErrorMessage(reply.error().errorDescription());
        co_return;
    }
    if (!answered) {
        fail(reply.value().error, QStringLiteral("Failed to load focus queue"));
        co_return;
    }
    setErrorMessage(std::nullopt);
    m_focusItems = reply.value().items.value_or(QList<TrackerFocusItem>());
    emit focusItemsChanged();
    AnalyticsService::shared().track(QStringLiteral("tracker_viewed"),
                                     {{QStringLiteral("stage"), QStringLiteral("focus")},
                                      {QStringLiteral("result_count"), int(m_focusItems.size())}});
    QList<qint64> ids;
    for (const TrackerFocusItem &item : std::as_const(m_focusItems))
        ids.append(item.job.id);
    prefetch(ids, 4);
}

// The result tells whether the move itself was accepted. A reload that fails afterwards sets the
// error message but does not turn the result to false.
QCoro::Task<bool> TrackerViewModel::moveStage(qint64 jobId, TrackerStageFilter stage,
                                              std::optional<QString> discardReason)
{
    QPointer<TrackerViewModel> self(this);
    // The screen that asked may be gone when the answer comes (the user went to another
    // section), but the server has moved the job all the same: the announcement must not
    // depend on this model, only on the long-lived services it goes through.
    QPointer<TrackerChangeNotifier> changes(m_changes);
    AppEvents &events = AppEvents::shared();
    auto replyTask = TrackerEndpoints::moveTrackerStage(*m_api, jobId, stage, discardReason);
    const auto reply = co_await replyTask;
    const bool accepted = reply.ok() && reply.value().success;
    if (!self) {
        if (accepted)
            announceStageMove(changes, events);
        co_return accepted;
    }
    if (!self->settle(reply, QStringLiteral("Failed to move stage")))
        co_return false;
    // apiValue merges the older word, so a move to InProgress is tracked as "backlog".
    AnalyticsService::shared().track(QStringLiteral("tracker_stage_changed"),
                                     {{QStringLiteral("job_id"), jobId},
                                      {QStringLiteral("to_stage"), TrackerStageFilters::apiValue(stage)},
                                      {QStringLiteral("discard_reason"), discardReason.value_or(QString())}});
    announceStageMove(changes, events);
    // A receiver of the announcement may have closed this screen.
    if (!self)
        co_return true;
    // Loads the stage on show, not the one the job was moved to.
    auto reload = self->loadJobs();
    co_await reload;
    co_return true;
}

// The common check of the write requests: true only if the request went through and the server
// reports success. A stale error gives false without a message; other failures set one, with the
// fallback used when the server sent no text. Success leaves an earlier message as it is.
template<typename Reply>
bool TrackerViewModel::settle(const Result<Reply, APIError> &reply, const QString &fallback)
{
    if (!reply.ok()) {
        if (!reply.error().isStale())
            setErrorMessage(reply.error().errorDescription());
        return false;
    }
    if (!reply.value().success) {
        fail(reply.value().error, fallback);
        return false;
    }
    return true;
}

// The note and reminder writes share this course: await the reply, give false if the model is gone
// or settle refuses, then track and announce. Unlike in moveStage, nothing is announced once the
// model is gone, and the result is then false whatever the server replied.
QCoro::Task<bool> TrackerViewModel::createNote(qint64 jobId, QString text)
{
    QPointer<TrackerViewModel> self(this);
    auto replyTask = TrackerEndpoints::createTrackerNote(*m_api, jobId, text);
    const auto reply = co_await replyTask;
    if (!self || !self->settle(reply, QStringLiteral("Failed to create note")))
        co_return false;
    // The text itself stays out of the event. Its length comes from graphemeCount, not from
    // QString's size, which counts UTF-16 units.
    AnalyticsService::shared().track(QStringLiteral("tracker_note_created"),
                                     {{QStringLiteral("job_id"), jobId},
                                      {QStringLiteral("note_length"), int(graphemeCount(text))}});
    // This is the last use of the model, since a receiver may destroy it.
    emit m_changes->trackedJobChanged();
    co_return true;
}

QCoro::Task<bool> TrackerViewModel::updateNote(qint64 noteId, QString text)
{
    QPointer<TrackerViewModel> self(this);
    auto replyTask = TrackerEndpoints::updateTrackerNote(*m_api, noteId, text);
    const auto reply = co_await replyTask;
    if (!self || !self->settle(reply, QStringLiteral("Failed to update note")))
        co_return false;
    AnalyticsService::shared().track(QStringLiteral("tracker_note_updated"),
                                     {{QStringLiteral("note_id"), noteId},
                                      {QStringLiteral("note_length"), int(graphemeCount(text))}});
    emit m_changes->trackedJobChanged();
    co_return true;
}

QCoro::Task<bool> TrackerViewModel::deleteNote(qint64 noteId)
{
    QPointer<TrackerViewModel> self(this);
    auto replyTask = TrackerEndpoints::deleteTrackerNote(*m_api, noteId);
    const auto reply = co_await replyTask;
    if (!self || !self->settle(reply, QStringLiteral("Failed to delete note")))
        co_return false;
    AnalyticsService::shared().track(QStringLiteral("tracker_note_deleted"), {{QStringLiteral("note_id"), noteId}});
    // No row is changed here; the announcement is what tells listeners that their data is out of
    // date.
    emit m_changes->trackedJobChanged();
    co_return true;
}

QCoro::Task<bool> TrackerViewModel::createReminder(qint64 jobId, QDateTime dueAt, std::optional<QString> title)
{
    QPointer<TrackerViewModel> self(this);
    auto replyTask = TrackerEndpoints::createTrackerReminder(*m_api, jobId, dueAt, title);
    const auto reply = co_await replyTask;
    if (!self || !self->settle(reply, QStringLiteral("Failed to create reminder")))
        co_return false;
    // An empty title counts as no title for analytics, though the request gets it as it came.
    AnalyticsService::shared().track(QStringLiteral("tracker_reminder_set"),
                                     {{QStringLiteral("job_id"), jobId},
                                      {QStringLiteral("has_title"), title.has_value() && !title->isEmpty()}});
    emit m_changes->trackedJobChanged();
    co_return true;
}

QCoro::Task<bool> TrackerViewModel::updateReminder(qint64 reminderId, TrackerReminderAction action,
                                                   std::optional<QDateTime> snoozedUntil)
{
    QPointer<TrackerViewModel> self(this);
    // snoozedUntil is handed on whatever the action is, so pairing the two is up to the caller.
    auto replyTask = TrackerEndpoints::updateTrackerReminder(*m_api, reminderId, action, snoozedUntil);
    const auto reply = co_await replyTask;
    if (!self || !self->settle(reply, QStringLiteral("Failed to update reminder")))
        co_return false;
    AnalyticsService::shared().track(QStringLiteral("tracker_reminder_updated"),
                                     {{QStringLiteral("reminder_id"), reminderId},
                                      {QStringLiteral("action"), TrackerReminderActions::rawValue(action)}});
    emit m_changes->trackedJobChanged();
    co_return true;
}
