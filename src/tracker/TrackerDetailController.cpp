/*
 * Loads a tracked job's detail and timeline together, publishes them through signals, and moves
 * the job between stages. Opening, retrying and status events go through startLoad, whose task can
 * be cancelled; editor changes and stage moves run loadJob without a cancellable token. Content
 * replaces what is shown only if it belongs to the current job and its load number is not lower
 * than that of the content on screen. Coroutines hold a QPointer and test it before touching the
 * pane after a wait, because the pane may be destroyed meanwhile.
 */
#include "tracker/TrackerDetailController.h"

#include "core/AppEvents.h"
#include "core/LinkGate.h"
#include "jobs/JobStatusEvents.h"
#include "state/AppState.h"
#include "tracker/RelativeDateText.h"
#include "tracker/TrackerEndpoints.h"
#include "tracker/TrackerEventPresentation.h"

namespace {

// The order here is the order of the choices; selectStage and selectedStage also use the list to
// decide which stages count.
const QList<TrackerStageFilter> movableStages{TrackerStageFilter::Backlog, TrackerStageFilter::Applied,
                                             TrackerStageFilter::Discarded};

// Both hasUrl and openInBrowser ask this, so the pane offers a link exactly when the same checks
// would let it be opened.
std::optional<QUrl> postingAddress(const TrackerJob &job)
{
    const QUrl url(job.jobUrl, QUrl::StrictMode);
    if (job.jobUrl.isEmpty() || !url.isValid() || !LinkGate::isAllowed(url))
        return std::nullopt;
    return url;
}

QCoro::Task<> reloadIfAlive(QPointer<TrackerDetailController> pane)
{
    if (!pane)
        co_return;
    auto load = pane->loadAll();
    co_await load;
}

} // namespace

TrackerDetailController::TrackerDetailController(QObject *parent) : TrackerDetailController(Dependencies{}, parent) {}

// Members initialise in the order the class declares them, so recordFirstTrackedJobOpened is
// already moved out when the view model takes its dependencies from the same struct.
TrackerDetailController::TrackerDetailController(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_api(dependencies.apiClient ? dependencies.apiClient : &APIClient::shared())
    , m_clock(dependencies.clock ? dependencies.clock : &Clock::shared())
    , m_recordOpened(std::move(dependencies.recordFirstTrackedJobOpened))
    , m_viewModel(std::make_unique<TrackerViewModel>(TrackerViewModel::Dependencies::from(dependencies)))
    , m_timelineRows(new KeyedListModel<QVariantMap, QString>(
          [](const QVariantMap &row) { return row.value(QStringLiteral("eventId")).toString(); },
          [](const QVariantMap &row) { return QVariant(row); }, this))
{
    // Rows are rebuilt on every timelineChanged, so code that changes m_events has to emit it
    // afterwards or the model keeps the old rows.
    connect(this, &TrackerDetailController::timelineChanged, this, &TrackerDetailController::refreshTimelineRows);
    if (!m_recordOpened)
        m_recordOpened = [] { AppState::shared().recordFirstTrackedJobOpened(); };
    // The editors' callback may run late, so it carries a guarded pointer instead of this.
    QPointer<TrackerDetailController> self(this);
    const auto refresh = [self] { return reloadIfAlive(self); };
    m_notes = std::make_unique<TrackerNotesEditor>(*m_viewModel, *m_clock, refresh);
    m_reminders = std::make_unique<TrackerRemindersEditor>(*m_viewModel, *m_clock, refresh);
    connect(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange, this,
            &TrackerDetailController::onJobStatusChanged);
}

TrackerDetailController::~TrackerDetailController() = default;

void TrackerDetailController::setJobId(qint64 jobId)
{
    if (m_jobId == jobId)
        return;
    m_jobId = jobId;
    emit jobIdChanged();
    clearContent();
    if (m_appeared)
        appear();
}

void TrackerDetailController::clearContent()
{
    m_appearTask.cancel();
    m_job.reset();
    m_loadFailed = false;
    m_loadFailureMessage.clear();
    m_events.clear();
    // Raising both marks drops older answers even when their job is shown again. If reload 7 of
    // job A is still out, B loads as 8 and A is reopened, the mark is 8 and answer 7 is refused
    // although its job id matches.
    m_shownDetailSerial = m_loadSerial;
    m_shownTimelineSerial = m_loadSerial;
    m_stageOverride.reset();
    m_stageFailureMessage.clear();
    m_notes->reset();
    m_notes->setJobId(m_jobId);
    m_reminders->reset();
    m_reminders->setJobId(m_jobId);
    emit contentChanged();
    emit timelineChanged();
    emit stageChanged();
}

void TrackerDetailController::appear()
{
    m_appeared = true;
    // Runs on each appearance, which includes a retry and a change of job while the pane is shown.
    m_recordOpened();
    m_stageOverride.reset();
    emit stageChanged();
    startLoad();
}

void TrackerDetailController::startLoad()
{
    const qint64 jobId = m_jobId;
    if (jobId < 0)
        return; // no job chosen yet
    QPointer<TrackerDetailController> self(this);
    // The job id is captured by value, so the load stays with the job it was started for.
    m_appearTask.start([self, jobId](CancellationToken token) -> QCoro::Task<> {
        if (!self)
            co_return;
        auto load = self->loadJob(jobId, token);
        co_await load;
    });
}

void TrackerDetailController::disappear()
{
    m_appeared = false;
    // This reaches only the load begun by startLoad; reloads after an edit or a stage move still
    // apply their answers.
    m_appearTask.cancel();
}

void TrackerDetailController::onJobStatusChanged(const QVariantMap &userInfo)
{
    // The job's status is also its stage, and the command palette or the co-pilot can
    // change it while the pane shows it: the stage pills and the timeline follow. An
    // optimistic change may still be rolled back; the pane's own stage move names no job
    // and reloads by itself.
    if (m_appeared && JobStatusEvents::jobId(userInfo) == m_jobId && !JobStatusEvents::isOptimistic(userInfo))
        startLoad();
}

void TrackerDetailController::retry()
{
    appear();
}

QCoro::Task<> TrackerDetailController::loadAll()
{
    return loadJob(m_jobId, CancellationToken::none());
}

QCoro::Task<> TrackerDetailController::loadJob(qint64 jobId, CancellationToken token)
{
    QPointer<TrackerDetailController> self(this);
    const quint64 serial = ++m_loadSerial;
    // A count, not a flag, because loads of one job can overlap: with two under way the first to
    // finish leaves 1, and the timeline still reads as loading.
    ++m_loadsInFlight[jobId];
    emit timelineChanged();
    // Both requests are under way before either is awaited.
    auto detailTask = TrackerEndpoints::getTrackerJobDetail(*m_api, jobId);
    auto timelineTask = TrackerEndpoints::getTrackerTimeline(*m_api, jobId);
    // The detail is shown as soon as it arrives; a timeline that arrives first waits for it.
    const auto detail = co_await detailTask;
    if (!self)
        co_return;
    if (self->m_jobId == jobId && !token.isCancelled())
        self->applyDetail(detail, serial);
    const auto timeline = co_await timelineTask;
    if (!self)
        co_return;
    // Counted down before the checks below, so that a dropped or cancelled load cannot leave the
    // job loading. The entry must go at zero because isLoadingTimeline only asks whether it
    // exists.
    if (--self->m_loadsInFlight[jobId] <= 0)
        self->m_loadsInFlight.remove(jobId);
    if (self->m_jobId == jobId && !token.isCancelled()) {
        self->applyTimeline(timeline, serial);
        self->m_stageOverride.reset();
        emit self->stageChanged();
    }
    // Emitted for dropped answers too, since the loading count has changed either way.
    emit self->timelineChanged();
}

void TrackerDetailController::applyDetail(const Result<TrackerJobDetailResponse, APIError> &reply, quint64 serial)
{
    // A reply marked successful but without a job falls through to the failure path.
    if (reply.ok() && reply.value().success && reply.value().job) {
        // An answer older than the one on screen would put back what a later change replaced.
        if (serial < m_shownDetailSerial)
            return;
        m_shownDetailSerial = serial;
        m_job = reply.value().job;
        m_loadFailed = false;
        m_loadFailureMessage.clear();
        // Missing notes become an empty list, which replaces the notes shown before.
        m_notes->setNotes(reply.value().notes.value_or(QList<TrackerNote>()));
        m_reminders->setReminders(
            TrackerRemindersEditor::sortedByDue(reply.value().reminders.value_or(QList<TrackerReminder>())));
        emit contentChanged();
        emit stageChanged();
        return;
    }
    // Content already shown stays; a pane with nothing to show says why and offers Retry.
    if (m_job)
        return;
    m_loadFailed = true;
    if (!reply.ok())
        m_loadFailureMessage = reply.error().errorDescription();
    else
        m_loadFailureMessage = reply.value().error.value_or(QStringLiteral("This tracked job could not be loaded."));
    emit contentChanged();
}

void TrackerDetailController::applyTimeline(const Result<TrackerTimelineResponse, APIError> &reply, quint64 serial)
{
    // A failure keeps the events already shown, and so does an answer older than them.
    if (!reply.ok() || !reply.value().success || serial < m_shownTimelineSerial)
        return;
    // Emits nothing itself; loadJob emits timelineChanged once this returns. Equal numbers pass
    // the check above: with 5 on screen, answer 4 is dropped and 6 is taken.
    m_shownTimelineSerial = serial;
    m_events = reply.value().events.value_or(QList<TrackerTimelineEvent>());
}

QVariantMap TrackerDetailController::jobDetails() const
{
    if (!m_job)
        return {};
    const auto logo = m_job->companyLogoURL();
    // Missing values become empty strings; hasLocation tells a missing location from an empty one.
    return {{QStringLiteral("title"), m_job->title},
            {QStringLiteral("companyName"), m_job->companyName},
            {QStringLiteral("location"), m_job->location.value_or(QString())},
            {QStringLiteral("hasLocation"), m_job->location.has_value()},
            {QStringLiteral("logoUrl"), logo ? logo->toString() : QString()},
            {QStringLiteral("hasUrl"), postingAddress(*m_job).has_value()}};
}

std::optional<QString> TrackerDetailController::currentStage() const
{
    // The stage just chosen wins over the loaded one, so the pills move before the service
    // answers.
    if (m_stageOverride)
        return m_stageOverride;
    return m_job ? m_job->trackerStage : std::nullopt;
}

QVariantList TrackerDetailController::stageChoices()
{
    QVariantList choices;
    for (const TrackerStageFilter stage : movableStages) {
        choices.append(QVariantMap{{QStringLiteral("stage"), TrackerStageFilters::rawValue(stage)},
                                   {QStringLiteral("title"), TrackerStageFilters::title(stage)}});
    }
    return choices;
}

QString TrackerDetailController::selectedStage() const
{
    const auto current = currentStage();
    const auto parsed = current ? TrackerStageFilters::fromRawValue(*current) : std::nullopt;
    if (!parsed)
        return {};
    // The job's word is parsed and turned into its API value before it is compared, so any word
    // that shares a choice's API value selects that choice.
    const QString held = TrackerStageFilters::apiValue(*parsed);
    for (const TrackerStageFilter stage : movableStages) {
        if (TrackerStageFilters::rawValue(stage) == held)
            return held;
    }
    return {};
}

void TrackerDetailController::endStageMove(qint64 jobId)
{
    m_stageMovesInFlight.remove(jobId);
    // A move that ends for a job no longer shown changes nothing these pills display.
    if (jobId == m_jobId)
        emit stageChanged();
}

void TrackerDetailController::selectStage(const QString &stage)
{
    const auto parsed = TrackerStageFilters::fromRawValue(stage);
    // Only a move of the current job blocks a new one; another job's move may still be running.
    if (isUpdatingStage() || !parsed || !movableStages.contains(*parsed))
        return;
    m_stageOverride = TrackerStageFilters::apiValue(*parsed);
    m_stageFailureMessage.clear();
    // Marked before the signal, so that listeners reading isUpdatingStage already see the move.
    m_stageMovesInFlight.insert(m_jobId);
    emit stageChanged();
    moveThenReload(m_jobId, *parsed);
}

QCoro::Task<> TrackerDetailController::moveThenReload(qint64 jobId, TrackerStageFilter stage)
{
    QPointer<TrackerDetailController> self(this);
    auto move = m_viewModel->moveStage(jobId, stage, std::nullopt);
    const bool moved = co_await move;
    if (!self)
        co_return;
    // A move of a job the pane no longer shows reloads nothing here.
    if (self->m_jobId != jobId) {
        // The mark must go here as well, or the job's pills would stay off when it is opened
        // again.
        self->endStageMove(jobId);
        co_return;
    }
    if (!moved) {
        // The pills go back to the stage the job holds, and the pane says why.
        self->m_stageOverride.reset();
        self->m_stageFailureMessage = self->m_viewModel->errorMessage().value_or(QStringLiteral("Failed to move stage"));
        self->endStageMove(jobId);
        co_return;
    }
    // The move stays marked until this reload ends, so no second move can start from a stage not
    // yet reloaded.
    auto reload = self->loadJob(jobId, CancellationToken::none());
    co_await reload;
    if (self)
        self->endStageMove(jobId);
}

bool TrackerDetailController::openInBrowser() const
{
    const auto address = m_job ? postingAddress(*m_job) : std::nullopt;
    return address && LinkGate::open(*address);
}

void TrackerDetailController::refreshTimelineRows()
{
    // Read once, so that all rows measure their age from the same moment.
    const QDateTime now = m_clock->now();
    QList<QVariantMap> rows;
    for (qsizetype i = 0; i < m_events.size(); ++i) {
        const TrackerTimelineEvent &event = m_events.at(i);
        rows.append(QVariantMap{
            {QStringLiteral("eventId"), event.id},
            {QStringLiteral("description"), TrackerEventPresentation::description(event)},
            {QStringLiteral("iconName"), TrackerEventPresentation::iconName(event.eventKind)},
            {QStringLiteral("colorName"), TrackerEventPresentation::colorName(event.eventKind)},
            {QStringLiteral("hasDate"), event.createdAt.has_value()},
            {QStringLiteral("dateText"),
             event.createdAt ? RelativeDateText::abbreviatedOrVerbatim(*event.createdAt, now) : QString()},
            {QStringLiteral("isLast"), i == m_events.size() - 1}});
    }
    m_timelineRows->setRows(std::move(rows));
}
