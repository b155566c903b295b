/*
 * Runs the job detail pane: it loads the job chosen by id, tells the view when to read again, and
 * turns buttons, keys and application events into calls of its view model. setJobId() and appear()
 * start one job task, which loads the job, binds its connections and records the view. View model
 * changes pass through notifyPresentation() and notifyFace(), which a hold can delay and merge.
 * The sponsorship evidence is resolved on a worker and kept with the job and description it
 * belongs to, so a late answer cannot reach another job.
 */
#include "jobdetail/JobDetailScreen.h"

#include "connections/JobConnectionsSlot.h"

#include "analytics/AnalyticsService.h"
#include "chat/CoPilotController.h"
#include "core/AppEvents.h"
#include "core/Clock.h"
#include "net/APIClient.h"
#include "jobs/JobDetailArrivals.h"
#include "sidebar/SidebarViewModel.h"
#include "description/DescriptionSponsorshipPolicy.h"
#include "description/SponsorshipEvidenceResolver.h"
#include "description/SponsorshipHighlightController.h"
#include "description/JobClipboardFormatter.h"
#include "description/JobDescriptionProvenanceLabel.h"
#include "description/JobDescriptionTextFormatter.h"
#include "jobdetail/JobDetailPresentation.h"
#include "jobdetail/MatchScorePresentation.h"
#include "jobs/JobSharingEndpoints.h"
#include "jobs/JobShortcutResolver.h"
#include "jobs/JobStatusEvents.h"
#include "state/ActionToastCoordinator.h"
#include "tracker/JobLifecyclePolicy.h"
#include "tracker/JobTimelineComposer.h"
#include "ui/Clipboard.h"
#include "ui/KeyMonitor.h"
#include "ui/MotionPreferences.h"
#include "ui/ShortcutCatalog.h"

#include <QFutureWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

JobDetailScreen::JobDetailScreen(QObject *parent)
    : JobDetailScreen(Dependencies{}, parent)
{
}

// viewModelDependencies() and connectionsDependencies() read m_dependencies, so it has to be
// initialised before the view model and the connections slot.
JobDetailScreen::JobDetailScreen(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_dependencies(std::move(dependencies))
    , m_viewModel(std::make_unique<JobDetailViewModel>(viewModelDependencies()))
    , m_highlight(new SponsorshipHighlightController(this))
    , m_preparedDescriptions(new PreparedDescriptions(this))
    , m_connections(new JobConnectionsSlot(connectionsDependencies(), this))
    , m_timelineModel(new KeyedListModel<QVariantMap, QString>(
          [](const QVariantMap &row) { return row.value(QStringLiteral("id")).toString(); },
          [](const QVariantMap &row) { return QVariant(row); }, this))
{
    // First, so that every other reader of the change sees fresh values.
    connect(this, &JobDetailScreen::presentationChanged, this, &JobDetailScreen::forgetPresentation);
    // Direct connections run in the order they were made: the cached section is dropped, the
    // evidence is matched to the new state, and then readers of the sponsorship are told.
    connect(this, &JobDetailScreen::presentationChanged, this, &JobDetailScreen::updateResolvedSponsorship);
    connect(this, &JobDetailScreen::presentationChanged, this, &JobDetailScreen::sponsorshipChanged);
    connect(m_viewModel.get(), &JobDetailViewModel::jobChanged, this, [this] {
        notifyPresentation();
        notifyFace();
        // A change of the loaded job's id, not of its first value.
        const std::optional<qint64> shown = m_viewModel->job() ? std::optional(m_viewModel->job()->id()) : std::nullopt;
        // Status changes and refetches of the same job stop here, so they keep its share object.
        // Going from job 7 to job 9 passes, as does going from a job to none.
        if (shown == m_shownJobId)
            return;
        replaceShareFor(m_viewModel->job());
        const bool hadOne = m_shownJobId.has_value();
        m_shownJobId = shown;
        // The first job after none is left to runJobTask(), and with no job there is nothing to
        // reveal. Only one job replacing another goes on from here.
        if (!hadOne || !shown)
            return;
        if (m_viewModel->didPresentCachedContentDuringLastLoad())
            setContentAppeared(true);
        // Called again by runJobTask() after the load; m_trackedJobId keeps the second call from
        // recording another view.
        handleVisibleJobIfNeeded();
    });
    connect(m_viewModel.get(), &JobDetailViewModel::descriptionChanged, this, &JobDetailScreen::notifyPresentation);
    connect(m_viewModel.get(), &JobDetailViewModel::lifecycleStateChanged, this, &JobDetailScreen::notifyPresentation);
    connect(m_viewModel.get(), &JobDetailViewModel::isLoadingChanged, this, &JobDetailScreen::notifyFace);
    connect(m_viewModel.get(), &JobDetailViewModel::errorMessageChanged, this, &JobDetailScreen::notifyFace);
    connectEvents();
    readDescriptionsAhead();
}

// Every detail the client reads ahead has its description's page made on a worker, so that
// opening the job only lays it out.
void JobDetailScreen::readDescriptionsAhead()
{
    APIClient &api = m_dependencies.viewModel.apiClient ? *m_dependencies.viewModel.apiClient : APIClient::shared();
    // The listener is held on the client's side and can outlive this screen, so it watches the
    // store through a QPointer and returns false once the store is gone.
    api.attachment<JobDetailArrivals>().listen([store = QPointer(m_preparedDescriptions)](const APIJobDetail &job) {
        if (!store)
            return false;
        store->prepareDetail(job);
        return true;
    });
}

NoticeHold JobDetailScreen::holdNotifications()
{
    // While the count is above zero, the two notify functions only note what is owed. Several
    // changes within one hold therefore end as one faceChanged and one presentationChanged at
    // most.
    return NoticeHold(this, m_notificationHolds, [this] { releaseHeldNotifications(); });
}

void JobDetailScreen::releaseHeldNotifications()
{
    // A handler of faceChanged may delete the screen, so the pointer is checked before another
    // member is touched. Each flag is cleared before its signal goes out, so a change made by a
    // handler can be noted anew.
    const QPointer<JobDetailScreen> self(this);
    // The face first: the view shows the job's content before it reads it.
    if (std::exchange(m_faceOwed, false))
        emit faceChanged();
    if (self && std::exchange(m_presentationOwed, false))
        emit presentationChanged();
}

void JobDetailScreen::notifyPresentation()
{
    // Whatever reads the section before the notice reads it fresh.
    m_sponsorshipSection.reset();
    // The signal can wait for the end of a hold, but the cached section is already gone by then,
    // so a read in between does not return the old one.
    if (m_notificationHolds > 0)
        m_presentationOwed = true;
    else
        emit presentationChanged();
}

void JobDetailScreen::notifyFace()
{
    if (m_notificationHolds > 0)
        m_faceOwed = true;
    else
        emit faceChanged();
}

// The view model's, with the sidebar's list row as the stand-in unless one was handed in.
JobConnectionsSlot::Dependencies JobDetailScreen::connectionsDependencies() const
{
    const JobDetailViewModel::Dependencies &shared = m_dependencies.viewModel;
    JobConnectionsSlot::Dependencies dependencies;
    dependencies.list.api = shared.apiClient;
    dependencies.list.analytics = shared.analytics;
    dependencies.list.clock = shared.clock;
    dependencies.store = shared.appState;
    return dependencies;
}

JobDetailViewModel::Dependencies JobDetailScreen::viewModelDependencies()
{
    JobDetailViewModel::Dependencies dependencies = m_dependencies.viewModel;
    if (!dependencies.listedJob)
        dependencies.listedJob = [this](qint64 jobId) {
            return m_sidebar ? m_sidebar->detailRow(jobId) : std::nullopt;
        };
    return dependencies;
}

void JobDetailScreen::setSidebar(SidebarViewModel *sidebar)
{
    if (m_sidebar == sidebar)
        return;
    m_sidebar = sidebar;
    emit sidebarChanged();
}

void JobDetailScreen::replaceShareFor(const std::optional<JobPosting> &job)
{
    // Deleted from the event loop, so a call still running inside the old share can return first.
    // The pointer is cleared at once, and shareChanged goes out even when no new share follows.
    if (m_share)
        m_share->deleteLater();
    m_share = nullptr;
    APIClient &api = m_dependencies.viewModel.apiClient ? *m_dependencies.viewModel.apiClient : APIClient::shared();
    if (job && JobSharingEndpoints::jobSharingAvailable(api))
        m_share = new JobShareViewModel(*job, api, clock(), this);
    emit shareChanged();
}

JobDetailScreen::~JobDetailScreen()
{
    // The monitor's handler calls into this screen. Left to the parent's clean-up, it would go
    // only after the screen's own members had been destroyed.
    delete m_keyMonitor;
}

Clock &JobDetailScreen::clock() const
{
    return m_dependencies.clock ? *m_dependencies.clock : Clock::shared();
}

bool JobDetailScreen::reducesMotion() const
{
    return m_dependencies.reducesMotion ? m_dependencies.reducesMotion() : MotionPreferences::shared().prefersReducedMotion();
}

AnalyticsService &JobDetailScreen::analytics() const
{
    return m_dependencies.viewModel.analytics ? *m_dependencies.viewModel.analytics : AnalyticsService::shared();
}

// --- properties ---

void JobDetailScreen::setJobId(std::optional<qint64> jobId)
{
    if (m_jobId == jobId)
        return;
    m_jobId = jobId;
    emit jobIdChanged();
    notifyFace();
    // Before the screen appears the id is only remembered; appear() then starts the load. Setting
    // the same id again returns above and does not reload.
    if (m_appeared)
        startJobTask();
}

void JobDetailScreen::setJobIdValue(const QVariant &value)
{
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    // An undefined, null or unconvertible value clears the job: "12" gives 12, while "abc" gives
    // none.
    setJobId(value.isValid() && !value.isNull() && ok ? std::optional(id) : std::nullopt);
}

void JobDetailScreen::setShowBackButton(bool value)
{
    if (m_showBackButton == value)
        return;
    m_showBackButton = value;
    emit showBackButtonChanged();
}

void JobDetailScreen::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    m_window = window;
    emit windowChanged();
}

void JobDetailScreen::setSuppressesShortcuts(bool value)
{
    if (m_suppressesShortcuts == value)
        return;
    m_suppressesShortcuts = value;
    emit suppressesShortcutsChanged();
}

ActionToastCoordinator *JobDetailScreen::actionToast() const
{
    // Falls back to the shared coordinator when none was set, or when the one that was set has
    // been destroyed.
    return m_actionToast ? m_actionToast.data() : &ActionToastCoordinator::shared();
}

void JobDetailScreen::setActionToast(ActionToastCoordinator *toast)
{
    if (m_actionToast == toast)
        return;
    m_actionToast = toast;
    emit actionToastChanged();
}

void JobDetailScreen::setContentAppeared(bool value)
{
    if (m_contentAppeared == value)
        return;
    m_contentAppeared = value;
    emit contentAppearedChanged();
}

QString JobDetailScreen::face() const
{
    // The order decides: a job on screen outranks both loading and an error, so a reload or a
    // failed refetch keeps the job visible. Loading and error show only while there is no job.
    if (m_viewModel->isLoading() && !m_viewModel->hasJob())
        return QStringLiteral("loading");
    if (m_viewModel->hasJob())
        return QStringLiteral("job");
    if (m_viewModel->errorMessage())
        return QStringLiteral("error");
    return QStringLiteral("empty");
}

QVariantMap JobDetailScreen::jobPresentation() const
{
    if (!m_viewModel->job())
        return {};
    // Built on each read with the clock's current time, so the activity date is as fresh as the
    // last read.
    return JobDetailPresentation::present(*m_viewModel->job(), m_viewModel->description(), clock().now());
}

QVariantMap JobDetailScreen::matchPresentation() const
{
    if (!m_viewModel->job())
        return {};
    return MatchScorePresentation::present(*m_viewModel->job());
}

bool JobDetailScreen::showsMatch() const
{
    const std::optional<JobPosting> &job = m_viewModel->job();
    // A match is shown beside an available description that is not the current listing. Beyond
    // that, the job needs an analysis or at least one dimension score.
    if (!job || m_viewModel->description().kind() != JobDescriptionState::Kind::Available
        || JobDetailPresentation::isCurrentListingDescription(*job))
        return false;
    return MatchScorePresentation::hasAnalysis(*job) || (job->dimensionScores() && !job->dimensionScores()->isEmpty());
}

void JobDetailScreen::forgetPresentation()
{
    m_sponsorshipSection.reset();
    // Rows are recomputed at every presentation notice and handed to a model keyed by their "id",
    // so ids must be distinct within one timeline.
    m_timelineModel->setRows(timelineRows());
}

namespace {

// The job as far as its sponsorship sentence goes: a status change keeps the sentence.
JobPosting withoutStatus(JobPosting job)
{
    // These four fields are what a triage changes. A further status field on the job would have to
    // be cleared here too, or each press would make the evidence count as stale and resolve it
    // again.
    job.setUserStatus(std::nullopt);
    job.setApplyStartedAt(std::nullopt);
    job.setAppliedConfirmedAt(std::nullopt);
    job.setStatusUpdatedAt(std::nullopt);
    return job;
}

QFuture<ResolvedSponsorshipEvidence> resolveOnWorker(const JobPosting &job, const JobDescriptionState &description)
{
    // Captures copies of the job and the description, so the worker does not touch the view model
    // while the user moves on.
    return QtConcurrent::run([job, description] {
        const std::optional<QString> content = description.content();
        const QString plain = content ? JobDescriptionTextFormatter::htmlToPlainText(*content, description.isHTML())
                                      : QString();
        return SponsorshipEvidenceResolver::resolve(job, plain);
    });
}

} // namespace

// Gives the kept answer only if it was made for the job and description now shown, and otherwise
// an empty one that lives as long as the program. The reference points into the cache, so it
// should be read at once and not kept across a new answer.
const ResolvedSponsorshipEvidence &JobDetailScreen::resolvedSponsorship() const
{
    static const ResolvedSponsorshipEvidence none;
    const std::optional<JobPosting> &shown = m_viewModel->job();
    if (!shown || !m_resolvedSponsorship || !(m_resolvedSponsorship->description == m_viewModel->description())
        || !(m_resolvedSponsorship->job == withoutStatus(*shown)))
        return none;
    return m_resolvedSponsorship->resolved;
}

// The resolver reads the whole description (tens of KB for some postings): on a worker, so
// that the frame that draws a new job's header does not wait for it.
void JobDetailScreen::resolveSponsorshipInBackground(const JobPosting &shown)
{
    std::pair key(withoutStatus(shown), m_viewModel->description());
    // The same question is already on its way. Without this check, each presentation notice before
    // the answer would start another worker.
    if (m_resolvingSponsorship == key)
        return;
    m_resolvingSponsorship = key;
    const auto resolve = m_dependencies.resolveSponsorship ? m_dependencies.resolveSponsorship
                                                           : decltype(m_dependencies.resolveSponsorship)(resolveOnWorker);
    // A watcher owned by the screen: a screen gone meanwhile hears nothing.
    auto *watcher = new QFutureWatcher<ResolvedSponsorshipEvidence>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, key] {
        watcher->deleteLater();
        // A cancelled future finishes without a result, and result() may only be read when there
        // is one.
        if (watcher->future().resultCount() > 0)
            applyResolvedSponsorship(key.first, key.second, watcher->result());
    });
    // Set after connecting, so a future that has already finished is still heard.
    watcher->setFuture(resolve(shown, key.second));
}

void JobDetailScreen::applyResolvedSponsorship(const JobPosting &job, const JobDescriptionState &description,
                                               ResolvedSponsorshipEvidence resolved)
{
    // Only the answer to the latest question clears the mark. If the user went from job A to job
    // B, A's late answer leaves B's mark in place and is then dropped below.
    if (m_resolvingSponsorship && m_resolvingSponsorship->first == job && m_resolvingSponsorship->second == description)
        m_resolvingSponsorship.reset();
    // The answer for a job or description the user has left is dropped.
    const std::optional<JobPosting> &shown = m_viewModel->job();
    if (!shown || !(withoutStatus(*shown) == job) || !(m_viewModel->description() == description))
        return;
    m_resolvedSponsorship = ResolvedSponsorshipCache{job, description, std::move(resolved)};
    m_sponsorshipSection.reset();
    // The job and description are the same as at the last update, so without this reset
    // updateResolvedSponsorship() would return early and the highlight would not get the new
    // evidence.
    m_resolvedFor.reset();
    updateResolvedSponsorship();
    emit sponsorshipChanged();
}

QVariantMap JobDetailScreen::sponsorshipPresentation() const
{
    if (!m_viewModel->job())
        return {};
    // Kept until the next notice or answer, so repeated reads do not build it again. While the
    // worker is busy, a section that quotes the description shows without its evidence; the answer
    // resets it.
    if (!m_sponsorshipSection)
        m_sponsorshipSection = JobDetailPresentation::sponsorshipSection(
            *m_viewModel->job(), m_viewModel->description(), [this] { return resolvedSponsorship().displayEvidence; });
    return *m_sponsorshipSection;
}

QString JobDetailScreen::descriptionText() const
{
    const JobDescriptionState &description = m_viewModel->description();
    const std::optional<QString> content = description.content();
    // Converts the whole content on the calling thread at each read, so a caller needing the text
    // twice should keep it, as copyForAgent() does.
    return content ? JobDescriptionTextFormatter::htmlToPlainText(*content, description.isHTML()) : QString();
}

QString JobDetailScreen::provenanceLabel() const
{
    const std::optional<JobPosting> &job = m_viewModel->job();
    if (!job)
        return {};
    return JobDescriptionProvenanceLabel::text(job->descriptionIsCurrentListingFallback(), job->descriptionProvenance(),
                                               job->descriptionRevisionCapturedAt())
        .value_or(QString());
}

bool JobDetailScreen::isUnavailable() const
{
    const std::optional<JobPosting> &job = m_viewModel->job();
    return job && JobLifecyclePolicy::shouldShowUnavailableUI(*job, m_viewModel->lifecycleState());
}

QVariantMap JobDetailScreen::unavailableSignal() const
{
    const std::optional<JobPosting> &job = m_viewModel->job();
    if (!job)
        return {};
    const JobLifecycleLoadState &state = m_viewModel->lifecycleState();
    // An unavailable job for which the composer has no signal does not return here; it falls
    // through to the checking and failed states below.
    if (isUnavailable()) {
        if (const auto signal = JobTimelineComposer::unavailableSignal(state.lifecycle())) {
            // The insight, when present, follows the value after a space, so "A" and "B" become "A
            // B".
            QStringList detail{signal->valueText};
            if (signal->insightText)
                detail.append(*signal->insightText);
            return {{QStringLiteral("kind"), QStringLiteral("gone")},
                    {QStringLiteral("statusText"), signal->statusText},
                    {QStringLiteral("dateText"), signal->dateText.value_or(QString())},
                    {QStringLiteral("detailText"), detail.join(u' ')}};
        }
    }
    // For a status whose lifecycle is not fetched, neither a running nor a failed check is
    // reported, and the map stays empty.
    if (!JobLifecyclePolicy::shouldFetchLifecycle(job->userStatus()))
        return {};
    // Both states count only without a cached lifecycle, so a check running behind known data
    // stays silent.
    if (state.isCheckingWithoutCache())
        return {{QStringLiteral("kind"), QStringLiteral("checking")}};
    if (state.isCheckFailedWithoutCache())
        return {{QStringLiteral("kind"), QStringLiteral("failed")}};
    return {};
}

QList<QVariantMap> JobDetailScreen::timelineRows() const
{
    const std::optional<JobPosting> &job = m_viewModel->job();
    // The policy decides by the user's status whether there is a timeline at all; if not, the
    // model is given no rows.
    if (!job || !JobLifecyclePolicy::shouldShowTimeline(job->userStatus()))
        return {};
    QList<QVariantMap> out;
    for (const JobTimelineRow &row : JobTimelineComposer::rows(*job, m_viewModel->lifecycleState().lifecycle()))
        out.append(QVariantMap{{QStringLiteral("id"), row.id},
                               {QStringLiteral("label"), row.label},
                               {QStringLiteral("dateLabel"), row.dateLabel.value_or(QString())},
                               {QStringLiteral("tone"), JobTimelineRow::colorName(row.tone)},
                               {QStringLiteral("accessibilityLabel"), row.accessibilityLabel()}});
    return out;
}

void JobDetailScreen::updateResolvedSponsorship()
{
    const std::optional<JobPosting> &job = m_viewModel->job();
    // Any other change of the job (a refetch) asks again; its answer comes back through here.
    const bool isResolved = job && m_resolvedSponsorship && m_resolvedSponsorship->job == withoutStatus(*job)
        && m_resolvedSponsorship->description == m_viewModel->description();
    if (job && !isResolved)
        resolveSponsorshipInBackground(*job);
    const auto key = job ? std::optional(std::pair(job->id(), m_viewModel->description())) : std::nullopt;
    // A status change alone keeps where the evidence was found.
    if (key == m_resolvedFor)
        return;
    m_resolvedFor = key;
    // Marks of the previous job must not stay over the new text while its answer is pending. A
    // description that is the current listing gets no marks even with an answer.
    if (!isResolved || JobDetailPresentation::isCurrentListingDescription(*job)) {
        m_highlight->clear();
        return;
    }
    const ResolvedSponsorshipEvidence &resolved = m_resolvedSponsorship->resolved;
    if (!resolved.displayEvidence) {
        m_highlight->clear();
        return;
    }
    const std::optional<SponsorshipStatus> status = job->sponsorshipStatus();
    // An unknown or missing status passes an empty class, so the sentence is marked without
    // claiming yes or no.
    const QString statusClass = status && *status != SponsorshipStatus::Unknown ? SponsorshipStatuses::rawValue(*status)
                                                                                : QString();
    m_highlight->configure(resolved.matchCandidates, statusClass);
}

// --- copy ---

void JobDetailScreen::setDidCopyForAgent(bool value)
{
    if (m_didCopyForAgent == value)
        return;
    m_didCopyForAgent = value;
    emit didCopyForAgentChanged();
}

void JobDetailScreen::copyForAgent()
{
    const std::optional<JobPosting> &job = m_viewModel->job();
    if (!job)
        return;
    const QString plain = descriptionText();
    // Keeps two cases apart: no content at all gives no description, while content that converts
    // to empty text is still passed on as an empty one.
    const std::optional<QString> description = plain.isEmpty() && !m_viewModel->description().content()
        ? std::nullopt
        : std::optional(plain);
    // The copied text follows the same rule as the screen, so sponsorship that is hidden there is
    // not copied either.
    const bool includeSponsorship = JobDetailPresentation::showsSponsorship(*job, m_viewModel->description());
    const QString caption = provenanceLabel();
    const QString posting = JobClipboardFormatter::fullPosting(*job, description, includeSponsorship,
                                                               caption.isEmpty() ? std::nullopt : std::optional(caption));
    if (m_dependencies.copyText)
        m_dependencies.copyText(posting);
    else
        Clipboard::copyText(posting);
    analytics().track(QStringLiteral("job_copied_for_agent"),
                      {{QStringLiteral("job_id"), job->id()},
                       {QStringLiteral("company"), job->companyName()},
                       {QStringLiteral("includes_description"), !plain.isEmpty()}});
    setDidCopyForAgent(true);
    m_copyResetTask.start([this](CancellationToken token) { return resetCopyConfirmation(token); });
}

QCoro::Task<> JobDetailScreen::resetCopyConfirmation(CancellationToken token)
{
    // The screen can be destroyed during the pause, so it is reached through a QPointer
    // afterwards.
    QPointer<JobDetailScreen> self(this);
    auto pause = clock().sleep(std::chrono::milliseconds(1500), token);
    const bool elapsed = co_await pause;
    // A pause that was cut short leaves the flag alone; startJobTask() clears it itself when
    // another job opens.
    if (self && elapsed && !token.isCancelled())
        setDidCopyForAgent(false);
}

// --- lifecycle ---

void JobDetailScreen::appear()
{
    // A repeated call does nothing, so the load is not restarted and the view is not recorded
    // twice.
    if (m_appeared)
        return;
    m_appeared = true;
    if (!m_keyMonitor) {
        m_keyMonitor = new KeyMonitor([this](const QKeyEvent &event) { return handleActionShortcut(event); }, this);
        m_keyMonitor->install();
    }
    startJobTask();
}

void JobDetailScreen::disappear()
{
    // Cleared first, so an id set or a scoring event arriving from now on starts no load. A triage
    // request already sent is not among the tasks cancelled here and runs to its end.
    m_appeared = false;
    delete m_keyMonitor;
    m_keyMonitor = nullptr;
    m_jobTask.cancel();
    m_copyResetTask.cancel();
    m_scoringReloadTask.cancel();
    m_connections->stop();
}

void JobDetailScreen::startJobTask()
{
    m_connections->resetForJob(m_jobId.has_value());
    // Forgetting the recorded id makes opening the same job again, after leaving the screen, count
    // as a new view.
    m_trackedJobId.reset();
    setContentAppeared(false);
    m_copyResetTask.cancel();
    setDidCopyForAgent(false);
    // Without an id a running load has to be cancelled here, since no new task is started.
    if (!m_jobId) {
        m_jobTask.cancel();
        return;
    }
    const qint64 jobId = *m_jobId;
    m_jobTask.start([this, jobId](CancellationToken token) { return runJobTask(jobId, token); });
}

QCoro::Task<> JobDetailScreen::runJobTask(qint64 jobId, CancellationToken token)
{
    QPointer<JobDetailScreen> self(this);
    // The task starts running at the call, up to its first suspension, so content taken from a
    // cache is already in the view model at the check below, before the load is awaited.
    auto load = m_viewModel->load(jobId, token);
    // Content on screen before the fetch (cached, or the list row's card) appears at once,
    // whether or not a job was shown before it.
    if (m_viewModel->didPresentCachedContentDuringLastLoad() && m_viewModel->hasJob())
        setContentAppeared(true);
    co_await load;
    // The screen may have been destroyed during the load, so no member is read before this check.
    if (!self)
        co_return;
    handleVisibleJobIfNeeded();
    // Content that was already up, or a wish for less motion, skips the pause. Otherwise a freshly
    // fetched job waits 50 ms before it counts as appeared.
    if (m_viewModel->didPresentCachedContentDuringLastLoad() || reducesMotion()) {
        setContentAppeared(true);
        co_return;
    }
    auto pause = clock().sleep(std::chrono::milliseconds(50), token);
    co_await pause;
    if (self)
        setContentAppeared(true);
}

void JobDetailScreen::handleVisibleJobIfNeeded()
{
    const std::optional<JobPosting> &job = m_viewModel->job();
    // While a new job loads, the view model may still hold the previous one. With 9 requested and
    // 7 shown, nothing is bound or recorded for 7.
    if (!job || job->id() != m_jobId)
        return;
    // Stands before the check for a recorded view, so a retry of the same job binds its
    // connections again without recording a second view.
    m_connections->bind(job->id(), job->title());
    if (m_trackedJobId == job->id())
        return;
    m_trackedJobId = job->id();
    // The back button tells the two places apart: with it the pane counts as part of a company's
    // detail, without it as the jobs list.
    analytics().track(QStringLiteral("job_detail_viewed"),
               {{QStringLiteral("job_id"), job->id()},
                {QStringLiteral("company"), job->companyName()},
                {QStringLiteral("title"), job->title()},
                {QStringLiteral("surface"), m_showBackButton ? QStringLiteral("company_detail") : QStringLiteral("jobs")}});
}

// As the job's first load does, so that what follows a loaded job (its people, the viewed
// event) follows a retried one too.
void JobDetailScreen::retry()
{
    // Goes straight to the job task, not through startJobTask(), so the recorded id and the
    // appeared state survive the retry.
    if (!m_jobId)
        return;
    const qint64 jobId = *m_jobId;
    m_jobTask.start([this, jobId](CancellationToken token) { return runJobTask(jobId, token); });
}

// --- events ---

void JobDetailScreen::connectEvents()
{
    AppEvents &events = AppEvents::shared();
    connect(&events, &AppEvents::pelloraJobStatusDidChange, this, &JobDetailScreen::onJobStatusChanged);
    connect(&events, &AppEvents::pelloraActionConfirmed, this, &JobDetailScreen::onActionConfirmed);
    connect(&events, &AppEvents::pelloraActionReverted, this, &JobDetailScreen::onActionReverted);
    connect(&events, &AppEvents::pelloraResumeScoringDidComplete, this, &JobDetailScreen::reloadAfterScoring);
}

// A new resume score changes the open job's match: load it again (a later run replaces this one).
void JobDetailScreen::reloadAfterScoring()
{
    // Cancelled even when nothing follows, so an earlier reload does not go on once the job is
    // cleared or the screen has left.
    m_scoringReloadTask.cancel();
    if (!m_jobId || !m_appeared)
        return;
    m_scoringReloadTask.start([model = m_viewModel.get(), id = *m_jobId](CancellationToken token) {
        return model->load(id, token);
    });
}

void JobDetailScreen::onJobStatusChanged(const QVariantMap &userInfo)
{
    const std::optional<qint64> id = JobStatusEvents::jobId(userInfo);
    if (!id)
        return;
    // Other jobs are the view model's to ignore (or to drop from its caches).
    if (JobStatusEvents::isOptimistic(userInfo))
        m_viewModel->handleLocalStatusChange(*id, JobStatusEvents::status(userInfo));
    else
        m_viewModel->handleConfirmedStatusChange(*id, JobStatusEvents::status(userInfo));
}

void JobDetailScreen::onActionConfirmed(const QVariantMap &userInfo)
{
    const std::optional<qint64> id = JobStatusEvents::jobId(userInfo);
    // The id has to match both the requested and the loaded job. During a switch the two differ,
    // and a confirmation for either is then ignored here.
    if (!id || id != m_jobId || !m_viewModel->job() || m_viewModel->job()->id() != *id)
        return;
    // The event itself says whether the lifecycle has been refreshed; if so, the local path is
    // taken instead of the confirmed one.
    if (JobStatusEvents::lifecycleAlreadyRefreshed(userInfo))
        m_viewModel->handleLocalStatusChange(*id, JobStatusEvents::status(userInfo));
    else
        m_viewModel->handleConfirmedStatusChange(*id, JobStatusEvents::status(userInfo));
}

void JobDetailScreen::onActionReverted(const QVariantMap &userInfo)
{
    const std::optional<qint64> id = JobStatusEvents::jobId(userInfo);
    if (!id || id != m_jobId)
        return;
    // The status returned to is treated as confirmed, and it is read through revertedStatus(), not
    // through status() as in the other two handlers.
    m_viewModel->handleConfirmedStatusChange(*id, JobStatusEvents::revertedStatus(userInfo));
}

// --- actions ---

void JobDetailScreen::startAction(JobAction action)
{
    // Runs to completion, also if the view model goes meanwhile (it checks that it still
    // exists after the request). Actions are not queued: each press is a request of its own.
    (void)m_viewModel->performAction(action);
}

void JobDetailScreen::tapAction(const QString &actionValue)
{
    const std::optional<JobAction> action = JobActions::fromRawValue(actionValue);
    const std::optional<JobPosting> &job = m_viewModel->job();
    // An unknown action value, or a press after the job has gone, is dropped before anything is
    // recorded.
    if (!action || !job)
        return;
    // Lasts until the function returns, so the changes the action makes at once reach the view as
    // one notice of each kind.
    const NoticeHold hold = holdNotifications();
    // Recorded before the action starts, because the action may change or replace the job that the
    // reference points at.
    analytics().track(QStringLiteral("job_action_tapped"),
               {{QStringLiteral("action"), actionValue},
                {QStringLiteral("job_id"), job->id()},
                {QStringLiteral("company"), job->companyName()},
                {QStringLiteral("title"), job->title()},
                {QStringLiteral("source"), QStringLiteral("job_detail")}});
    startAction(*action);
}

bool JobDetailScreen::openInBrowser()
{
    return m_viewModel->openInBrowser();
}

void JobDetailScreen::navigateToCompany(const QString &source)
{
    const std::optional<JobPosting> &job = m_viewModel->job();
    if (!job)
        return;
    analytics().track(QStringLiteral("view_all_company_jobs"),
               {{QStringLiteral("company_id"), job->companyId()},
                {QStringLiteral("company_name"), job->companyName()},
                {QStringLiteral("source"), source}});
    // With a back button the pane was opened from the company, so going back already leads there.
    // Other sources, and a pane without that button, navigate by the application event. The
    // analytics event is recorded either way.
    if (m_showBackButton && source == QLatin1String("action_bar_unavailable")) {
        emit backRequested();
        return;
    }
    emit AppEvents::shared().pelloraNavigateToCompany({{QStringLiteral("companyId"), job->companyId()}});
}

// --- keys ---

namespace {

QString detailKeyCharacter(const QKeyEvent &event)
{
    // Qt keys of letters are their upper-case character codes, whatever Shift does.
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return QString(QChar(event.key())).toLower();
    // Keys that type nothing, such as the arrows, give an empty text, which the caller takes as no
    // shortcut.
    return event.text().toLower();
}

} // namespace

// Returns true when the key was used up and false to let others have it. The checks run from the
// whole application down to the job: who holds the focus, which window is active, Escape,
// modifiers, and then the character.
bool JobDetailScreen::handleActionShortcut(const QKeyEvent &event)
{
    // The share dialog stands for a window of its own, and a sheet open over the pane holds
    // the keys: the keys typed in either are not the job's behind it.
    if (event.isAutoRepeat() || KeyMonitor::focusTakesText() || KeyMonitor::focusInPopup() || m_suppressesShortcuts)
        return false;
    if (m_share && m_share->presented())
        return false;
    // Applies only once a window has been set; until then the key is accepted whichever window has
    // the focus.
    if (m_window && QGuiApplication::focusWindow() != m_window)
        return false;
    if (event.key() == Qt::Key_Escape && m_showBackButton) {
        // An open dock has the first claim on Escape, so the first press is left to it and a later
        // one goes back.
        if (CoPilotController::isAnyDockOpen())
            return false;
        emit backRequested();
        return true;
    }
    // Tested after Escape, which therefore works with modifiers too. Shift is not listed, so Shift
    // with a letter acts like the letter alone.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString key = detailKeyCharacter(event);
    if (key.isEmpty())
        return false;
    // While the toast shows, Z is the toast's: the window undoes the last move with it.
    // Otherwise Z is the shown job's Undo button, offered by its status as the button is.
    if (key == ShortcutCatalog::undo().normalizedInput() && actionToast()->isActive())
        return false;
    const std::optional<JobPosting> &job = m_viewModel->job();
    if (!job)
        return false;
    if (key == ShortcutCatalog::openOriginal().normalizedInput()) {
        // The key counts as used whether or not the address could be opened, so it does not go on
        // to another handler.
        m_viewModel->openInBrowser();
        return true;
    }
    // The same letter can mean something else, or nothing, depending on the job's status; a letter
    // without an action is passed on.
    const std::optional<JobAction> action = JobShortcutResolver::action(key, job->userStatus());
    if (!action)
        return false;
    // The next job opens within the key's handling (the list moves on from the acted-on row).
    const NoticeHold hold = holdNotifications();
    // Sent before the action starts, so the flash belongs to the key press and does not wait for
    // the request.
    emit AppEvents::shared().pelloraActionFlash({{QStringLiteral("action"), JobActions::rawValue(*action)}});
    startAction(*action);
    return true;
}
