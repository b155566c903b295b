/*
 * Drives the tracker list by turning the view model's jobs or focus items into row maps and
 * deciding when to load them again. The optional stage selects the mode: with a value the rows are
 * jobs, without one they are the focus queue. Changes in the view model arrive as signals, and
 * rowsChanged makes the controller rebuild its row model. Reloads caused by events elsewhere run
 * only between appear() and disappear(). Typing filters the held jobs at once and asks for fresh
 * ones after a pause, while stage loads and search reloads sit in separate task handles so each
 * can be cancelled alone.
 */
#include "tracker/TrackerListController.h"

#include "analytics/AnalyticsService.h"
#include "core/AppEvents.h"
#include "core/DateParsing.h"
#include "jobs/JobStatusEvents.h"
#include "tracker/RelativeDateText.h"
#include "tracker/WordCapitalization.h"

namespace {

// Both members point at string literals, so the struct can be copied and returned freely.
// focusRow() reads them as Latin-1.
struct FocusIcon
{
    const char *symbol;
    const char *color;
};

// Due and overdue reminders share one icon; auto_apply uses the same bell in another colour. A
// type not listed here gets a neutral circle, so a new word from the service still gives a usable
// row.
FocusIcon focusIcon(const QString &type)
{
    if (type == u"reminder_due" || type == u"reminder_overdue")
        return {"bell.fill", "warning"};
    if (type == u"stale")
        return {"clock.badge.exclamationmark", "danger"};
    if (type == u"auto_apply")
        return {"bell.fill", "accent"};
    return {"circle.fill", "textMuted"};
}

} // namespace

TrackerListController::TrackerListController(QObject *parent) : TrackerListController(Dependencies{}, parent) {}

// Rows are keyed by their "rowId" text, so every row map built below must carry one. The row model
// is a child of this object and goes with it.
TrackerListController::TrackerListController(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_clock(dependencies.clock ? dependencies.clock : &Clock::shared())
    , m_viewModel(std::make_unique<TrackerViewModel>(TrackerViewModel::Dependencies::from(dependencies)))
    , m_stage(TrackerStageFilter::All)
    , m_rows(new KeyedListModel<QVariantMap, QString>([](const QVariantMap &row) { return row.value(QStringLiteral("rowId")).toString(); },
                                                      [](const QVariantMap &row) { return QVariant(row); }, this))
{
    // Connected before anyone outside can connect, so the row model is already rebuilt when other
    // direct listeners of rowsChanged run. Code here emits rowsChanged instead of calling
    // refreshRows().
    connect(this, &TrackerListController::rowsChanged, this, &TrackerListController::refreshRows);
    // The text decides both the filtered rows and which empty state applies, so both signals go
    // out at once; only the reload waits.
    connect(m_viewModel.get(), &TrackerViewModel::searchTextChanged, this, [this] {
        emit searchTextChanged();
        emit rowsChanged();
        emit stateChanged();
        scheduleSearchReload();
    });
    // New data changes the rows and also whether the placeholder shows. The rows signal is
    // connected first, so the rows are current when stateChanged goes out.
    for (auto signal : {&TrackerViewModel::jobsChanged, &TrackerViewModel::focusItemsChanged}) {
        connect(m_viewModel.get(), signal, this, &TrackerListController::rowsChanged);
        connect(m_viewModel.get(), signal, this, &TrackerListController::stateChanged);
    }
    // Loading and failure leave the rows alone, so no rebuild is asked for.
    for (auto signal : {&TrackerViewModel::isLoadingChanged, &TrackerViewModel::errorMessageChanged})
        connect(m_viewModel.get(), signal, this, &TrackerListController::stateChanged);
    // A change made in another tracker screen: the rows shown may be out of date.
    TrackerChangeNotifier *changes = dependencies.changes ? dependencies.changes : &TrackerChangeNotifier::shared();
    // A hidden list ignores the change, because appear() loads afresh anyway.
    connect(changes, &TrackerChangeNotifier::trackedJobChanged, this, [this] {
        if (m_appeared)
            startLoad();
    });
    connect(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange, this,
            &TrackerListController::onJobStatusChanged);
}

TrackerListController::~TrackerListController() = default;

// Empty text gives no stage, which is the focus queue. Before the screen has appeared this only
// stores the mode and signals it; the first load waits for appear().
void TrackerListController::setStage(const QString &stage)
{
    const auto parsed = stage.isEmpty() ? std::nullopt : TrackerStageFilters::fromRawValue(stage);
    if (parsed == m_stage)
        return;
    // Set before the signals, because refreshRows(), stage() and emptyState() all read it.
    m_stage = parsed;
    emit stageChanged();
    emit rowsChanged();
    emit stateChanged();
    // On a visible screen a new mode counts as a new showing: it is reported, the selection is
    // cleared and the rows are loaded.
    if (m_appeared)
        appear();
}

void TrackerListController::appear()
{
    m_appeared = true;
    // A reload still pending for the stage shown before must not bring its rows back.
    m_searchTask.cancel();
    // stage() is empty in focus mode, so the report names that mode "focus".
    AnalyticsService::shared().track(QStringLiteral("screen_viewed"),
                                     {{QStringLiteral("screen"), QStringLiteral("tracker")},
                                      {QStringLiteral("stage"), m_stage ? stage() : QStringLiteral("focus")}});
    clearSelection();
    startLoad();
}

// Signals only if something was selected. Afterwards selectedJobId() reads -1, and jobSelected is
// not emitted.
void TrackerListController::clearSelection()
{
    if (!m_selectedJobId)
        return;
    m_selectedJobId.reset();
    emit selectedJobIdChanged();
}

// Clearing the flag also keeps setStage() from loading while hidden. Loads begun by submitSearch()
// and retry() are in neither handle, so they are not cancelled here.
void TrackerListController::disappear()
{
    m_appeared = false;
    m_stageTask.cancel();
    m_searchTask.cancel();
}

void TrackerListController::onJobStatusChanged(const QVariantMap &userInfo)
{
    // A job's status is also its tracker stage, and it can change outside the tracker (the
    // command palette, the co-pilot) while the list shows it. An optimistic change may
    // still be rolled back; one naming no job says only that counts may have changed (the
    // tracker's own stage move sends one, and reloads through the change notifier).
    if (m_appeared && JobStatusEvents::jobId(userInfo) && !JobStatusEvents::isOptimistic(userInfo))
        startLoad();
}

// Loads for the mode at the time of the call: the stage is copied, so a later setStage() does not
// alter a load already started. The guarded pointer lets the task end quietly if the view model is
// gone.
void TrackerListController::startLoad()
{
    const auto stage = m_stage;
    QPointer<TrackerViewModel> model(m_viewModel.get());
    m_stageTask.start([model, stage](CancellationToken token) -> QCoro::Task<> {
        if (!model)
            co_return;
        if (stage) {
            auto load = model->loadJobs(stage, token);
            co_await load;
        } else {
            auto load = model->loadFocus(token);
            co_await load;
        }
    });
}

// Choosing the selected row again does nothing, so jobSelected fires only when the selection
// moves. After clearSelection() the same id counts as a move.
void TrackerListController::select(qint64 jobId)
{
    if (m_selectedJobId == jobId)
        return;
    m_selectedJobId = jobId;
    emit selectedJobIdChanged();
    emit jobSelected(jobId);
}

// The focus queue is not searched, so typing there starts no reload. The stage is taken now, not
// when the pause ends.
void TrackerListController::scheduleSearchReload()
{
    if (!m_stage)
        return;
    const auto stage = m_stage;
    QPointer<TrackerListController> self(this);
    m_searchTask.start([self, stage](CancellationToken token) -> QCoro::Task<> {
        if (!self)
            co_return;
        auto reload = self->debouncedReload(stage, token);
        co_await reload;
    });
}

// The stage must hold a value, since it is dereferenced below; scheduleSearchReload() sees to
// that. With a pause of 280 ms, a run started by a keystroke at 200 ms loads no earlier than 480
// ms.
QCoro::Task<> TrackerListController::debouncedReload(std::optional<TrackerStageFilter> stage, CancellationToken token)
{
    QPointer<TrackerListController> self(this);
    auto pause = m_clock->sleep(searchPause, token);
    const bool elapsed = co_await pause;
    // The controller may have been destroyed during the wait, so self is tested before any member
    // is touched.
    if (!self || !elapsed || token.isCancelled())
        co_return;
    // Trimming serves the report only: " acme " is reported as "acme". A blank query is not
    // reported but still reloads, which brings back the unfiltered stage.
    const QString query = m_viewModel->searchText().trimmed();
    if (!query.isEmpty()) {
        AnalyticsService::shared().track(QStringLiteral("search_performed"),
                                         {{QStringLiteral("query"), query},
                                          {QStringLiteral("surface"), QStringLiteral("tracker")},
                                          {QStringLiteral("stage"), TrackerStageFilters::apiValue(*stage)}});
    }
    QPointer<TrackerViewModel> model(m_viewModel.get());
    auto load = model->loadJobs(stage, token);
    // Nothing of this object is used after the wait, so self needs no second test.
    co_await load;
}

// Skips the pause and the search report. No token is passed, so the load is independent of
// m_searchTask.
void TrackerListController::submitSearch()
{
    if (!m_stage)
        return;
    auto load = m_viewModel->loadJobs(m_stage);
    Q_UNUSED(load); // runs on by itself; the view model applies its answer
}

// Repeats the load for the current mode but, unlike appear(), keeps the selection and reports no
// screen view.
void TrackerListController::retry()
{
    if (m_stage) {
        auto load = m_viewModel->loadJobs(m_stage);
        Q_UNUSED(load);
    } else {
        auto load = m_viewModel->loadFocus();
        Q_UNUSED(load);
    }
}

// The test has to match the last case of emptyState(), so that the button does what its title
// says. Clearing the text filters and reloads through searchTextChanged, so no load is started
// here.
void TrackerListController::runEmptyAction()
{
    if (m_stage && !m_viewModel->searchText().isEmpty()) {
        clearSearch();
        return;
    }
    retry();
}

// Shown only while nothing is held for either mode; a reload over existing rows keeps them on
// screen.
bool TrackerListController::showsPlaceholder() const
{
    return m_viewModel->isLoading() && m_viewModel->jobs().isEmpty() && m_viewModel->focusItems().isEmpty();
}

// The focus queue comes first because the search text has no bearing on it. The text is tested
// untrimmed, so a single space already counts as a search, here and in runEmptyAction().
QVariantMap TrackerListController::emptyState() const
{
    if (!m_stage) {
        return {{QStringLiteral("icon"), QStringLiteral("scope")},
                {QStringLiteral("title"), QStringLiteral("Focus queue is empty")},
                {QStringLiteral("subtitle"),
                 QStringLiteral("You\u2019re on top of follow-ups. High-priority items will appear here.")},
                {QStringLiteral("actionTitle"), QStringLiteral("Refresh")},
                {QStringLiteral("actionIcon"), QStringLiteral("arrow.clockwise")}};
    }
    if (m_viewModel->searchText().isEmpty()) {
        return {{QStringLiteral("icon"), QStringLiteral("tray")},
                {QStringLiteral("title"), QStringLiteral("No jobs in this stage")},
                {QStringLiteral("subtitle"), QStringLiteral("Move jobs into tracker stages to manage follow-ups.")},
                {QStringLiteral("actionTitle"), QStringLiteral("Refresh")},
                {QStringLiteral("actionIcon"), QStringLiteral("arrow.clockwise")}};
    }
    return {{QStringLiteral("icon"), QStringLiteral("magnifyingglass")},
            {QStringLiteral("title"), QStringLiteral("No matches in tracker")},
            {QStringLiteral("subtitle"), QStringLiteral("Try a shorter query or clear the search.")},
            {QStringLiteral("actionTitle"), QStringLiteral("Clear search")},
            {QStringLiteral("actionIcon"), QStringLiteral("xmark.circle")}};
}

// Builds the complete list for the current mode and hands it over in one call; the row model
// matches old and new rows by their key.
void TrackerListController::refreshRows()
{
    QList<QVariantMap> out;
    if (m_stage) {
        for (const TrackerJob &job : m_viewModel->filteredJobs())
            out.append(jobRow(job));
    } else {
        for (const TrackerFocusItem &item : m_viewModel->focusItems())
            out.append(focusRow(item));
    }
    m_rows->setRows(std::move(out));
}

// The stage word is copied before editing, so the job is unchanged. "in_progress" is read out as
// backlog, and in other words underscores become spaces: "follow_up" turns into "follow up" before
// it is capitalized.
QString TrackerListController::jobAccessibilityLabel(const TrackerJob &job)
{
    QStringList parts{job.title, job.companyName};
    if (job.trackerStage) {
        QString stage = *job.trackerStage == u"in_progress" ? QStringLiteral("backlog") : *job.trackerStage;
        parts.append(WordCapitalization::capitalized(stage.replace(u'_', u' ')));
    }
    if (job.hasDueReminder.value_or(false))
        parts.append(QStringLiteral("Reminder due"));
    return parts.join(QStringLiteral(", "));
}

// Absent values become empty text or false for the screen. hasStage keeps the difference between
// no stage and an empty one, which trackerStage alone would lose. The key is the job id as text:
// 42 gives "42".
QVariantMap TrackerListController::jobRow(const TrackerJob &job) const
{
    const auto logo = job.companyLogoURL();
    return {{QStringLiteral("rowId"), QString::number(job.id)},
            {QStringLiteral("jobId"), job.id},
            {QStringLiteral("title"), job.title},
            {QStringLiteral("companyName"), job.companyName},
            {QStringLiteral("logoUrl"), logo ? logo->toString() : QString()},
            {QStringLiteral("trackerStage"), job.trackerStage.value_or(QString())},
            {QStringLiteral("hasStage"), job.trackerStage.has_value()},
            {QStringLiteral("hasDueReminder"), job.hasDueReminder.value_or(false)},
            {QStringLiteral("notePreview"), job.lastNotePreview.value_or(QString())},
            {QStringLiteral("accessibilityLabel"), jobAccessibilityLabel(job)}};
}

// The row is keyed by the item's own id, and jobId carries the job to open.
QVariantMap TrackerListController::focusRow(const TrackerFocusItem &item) const
{
    const FocusIcon icon = focusIcon(item.type);
    // Both the reminder and its date may be absent. This tells only that a date text exists: if it
    // cannot be parsed, hasDue stays true and dueText is empty.
    const bool hasDue = item.reminder && item.reminder->dueAt;
    QString due;
    if (hasDue) {
        const auto instant = DateParsing::parse(*item.reminder->dueAt);
        // Worded against the injected clock when the row is built, so the text does not move on
        // until the rows are next refreshed.
        due = instant ? RelativeDateText::abbreviated(*instant, m_clock->now()) : QString();
    }
    QStringList parts{item.job.title, item.job.companyName, item.reason};
    if (hasDue)
        parts.append(due);
    return {{QStringLiteral("rowId"), item.id()},
            {QStringLiteral("jobId"), item.job.id},
            {QStringLiteral("title"), item.job.title},
            {QStringLiteral("companyName"), item.job.companyName},
            {QStringLiteral("reason"), item.reason},
            {QStringLiteral("iconName"), QString::fromLatin1(icon.symbol)},
            {QStringLiteral("iconColor"), QString::fromLatin1(icon.color)},
            {QStringLiteral("hasDue"), hasDue},
            {QStringLiteral("dueText"), due},
            {QStringLiteral("accessibilityLabel"), parts.join(QStringLiteral(", "))}};
}
