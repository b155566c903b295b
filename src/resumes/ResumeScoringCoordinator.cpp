/*
 * Follows a resume through parsing and scoring by polling two loaders, and resolves their replies
 * into one phase. Monitoring runs while the analysis flag is set; with the flag clear, the first
 * owner to appear triggers a single reconciliation, which may start monitoring or adopt a finished
 * outcome. Both carry a generation number that is bumped on cancel, so a coroutine that wakes late
 * finds itself stale and stops. Terminal phases are kept in the user defaults, next to the
 * identities of dismissed and notified runs, so an outcome survives a restart but does not come
 * back once dismissed.
 */
#include "resumes/ResumeScoringCoordinator.h"

#include "core/AppEvents.h"
#include "core/Clock.h"
#include "core/UserDefaults.h"

#include <QPointer>
#include <QQmlEngine>

using namespace std::chrono_literals;

namespace {

// A missing status is not ready, so the summary goes on being read until one arrives.
bool isReadyStatus(const std::optional<QString> &status)
{
    if (!status)
        return false;
    const QString lowered = status->toLower();
    return lowered == u"ready" || lowered == u"completed";
}

bool isFailedStatus(const QString &status)
{
    const QString lowered = status.toLower();
    return lowered == u"failed" || lowered == u"error";
}

// Takes the place of a loader that was not supplied, so callers can await a result either way and
// handle this one like a failed request.
template<typename T>
QCoro::Task<Result<T, APIError>> unavailable()
{
    co_return APIError::invalidResponse();
}

// The token is taken by value, so the coroutine frame holds its own copy across the wait.
QCoro::Task<> sharedClockSleep(std::chrono::milliseconds duration, CancellationToken token)
{
    auto pause = Clock::shared().sleep(duration, token);
    co_await pause;
}

} // namespace

ResumeScoringCoordinator::ResumeScoringCoordinator(QObject *parent)
    : ResumeScoringCoordinator(Dependencies{}, parent)
{
}

ResumeScoringCoordinator::ResumeScoringCoordinator(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_defaults(m_deps.userDefaults ? *m_deps.userDefaults : UserDefaults::standard())
{
    // A limit of 0 or less counts as 1: a window makes at least one poll, and at least one window
    // is used before giving up.
    m_deps.maxMonitoringPolls = std::max(1, m_deps.maxMonitoringPolls);
    m_deps.maxMonitoringWindows = std::max(1, m_deps.maxMonitoringWindows);
    if (!m_deps.sleep)
        m_deps.sleep = sharedClockSleep;
    restoreTerminalPhase();
}

ResumeScoringCoordinator::~ResumeScoringCoordinator()
{
    // Cancelling resumes the waiting tasks at once; with their generations gone stale they
    // stop there, while everything they might touch still exists.
    cancelMonitoring();
    cancelReconciliation();
}

ResumeScoringCoordinator *ResumeScoringCoordinator::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would own the object returned here and delete the shared
    // instance along with itself.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void ResumeScoringCoordinator::setAnalysisFlag(AnalysisFlag flag) { m_deps.analysisFlag = std::move(flag); }

bool ResumeScoringCoordinator::isAnalyzing() const
{
    // The getter and the setter are tested separately, so they must be supplied together for a
    // written flag to be read back.
    return m_deps.analysisFlag.isAnalyzing ? m_deps.analysisFlag.isAnalyzing() : m_localAnalysisFlag;
}

void ResumeScoringCoordinator::setAnalyzing(bool analyzing)
{
    if (m_deps.analysisFlag.setAnalyzing)
        m_deps.analysisFlag.setAnalyzing(analyzing);
    else
        m_localAnalysisFlag = analyzing;
}

QCoro::Task<Result<ResumeSummaryResponse, APIError>> ResumeScoringCoordinator::loadSummary() const
{
    return m_deps.summaryLoader ? m_deps.summaryLoader() : unavailable<ResumeSummaryResponse>();
}

QCoro::Task<Result<ResumeScoringProgressResponse, APIError>> ResumeScoringCoordinator::loadProgress() const
{
    return m_deps.progressLoader ? m_deps.progressLoader() : unavailable<ResumeScoringProgressResponse>();
}

// --- observable state ----------------------------------------------------------------------

void ResumeScoringCoordinator::setPhase(const ResumeScoringPhase &phase)
{
    // Polls often resolve to the phase already shown; only a different one is stored and
    // signalled.
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

void ResumeScoringCoordinator::setEstimate(std::optional<qint64> seconds)
{
    if (m_estimatedSecondsRemaining == seconds)
        return;
    m_estimatedSecondsRemaining = seconds;
    emit estimatedSecondsRemainingChanged();
}

void ResumeScoringCoordinator::setActiveResumeId(std::optional<qint64> id)
{
    if (m_activeResumeId == id)
        return;
    m_activeResumeId = id;
    emit activeResumeIdChanged();
}

// Changes the member and its persisted copy together. Code that must touch just one of them, such
// as resumeIfNeeded() or finishIfTerminal(), does not go through here.
void ResumeScoringCoordinator::storeActiveResumeId(std::optional<qint64> id)
{
    setActiveResumeId(id);
    if (id)
        m_defaults.setValue(activeResumeIdKey(), *id);
    else
        m_defaults.remove(activeResumeIdKey());
}

QVariant ResumeScoringCoordinator::estimatedSecondsRemainingValue() const
{
    // No estimate becomes an invalid variant, which QML sees as undefined, so it stays distinct
    // from an estimate of 0.
    return m_estimatedSecondsRemaining ? QVariant(*m_estimatedSecondsRemaining) : QVariant();
}

QVariant ResumeScoringCoordinator::activeResumeIdValue() const
{
    return m_activeResumeId ? QVariant(*m_activeResumeId) : QVariant();
}

// --- operations ----------------------------------------------------------------------------

void ResumeScoringCoordinator::begin(std::optional<qint64> resumeId)
{
    // The old monitor has to go first: its late replies must not land in the new run, and
    // startMonitoring() returns early while one is active.
    cancelMonitoring();
    clearPersistedTerminalPhase();
    // Forgetting earlier dismissals lets the same file or run show its outcome again.
    m_defaults.remove(acknowledgedCompletedRunIdKey());
    m_defaults.remove(acknowledgedFailedFingerprintKey());
    m_currentCompletedRunId.reset();
    m_currentFailedResumeFingerprint.reset();
    storeActiveResumeId(resumeId);
    setEstimate(std::nullopt);
    setPhase(ResumeScoringPhase::parsing());
    // A new run gets its full number of windows, whatever an earlier run used up.
    m_defaults.remove(exhaustedWindowCountKey());
    // This also makes a reconciliation in flight stale, since it checks the flag after each await.
    setAnalyzing(true);
    startMonitoring();
}

void ResumeScoringCoordinator::resumeIfNeeded()
{
    if (!isAnalyzing())
        return;
    // After a restart the id exists only in the defaults. It is needed before the first poll,
    // because scopedProgress() would otherwise adopt the id of whatever progress arrives.
    if (!m_activeResumeId && m_defaults.contains(activeResumeIdKey()))
        setActiveResumeId(m_defaults.integerValue(activeResumeIdKey()));
    startMonitoring();
}

void ResumeScoringCoordinator::ownerDidAppear(const QUuid &owner)
{
    const bool wasEmpty = m_owners.isEmpty();
    const bool isNew = !m_owners.contains(owner);
    m_owners.insert(owner);
    // Only the step from no owner to one starts work; further owners, or the same one reported
    // twice, just join in.
    if (!wasEmpty || !isNew)
        return;
    emit isMonitoringChanged();
    // A set flag means a run was under way, so it is picked up again. Otherwise the server is
    // asked once whether anything happened in the meantime.
    if (isAnalyzing())
        resumeIfNeeded();
    else
        reconcileServerScoringIfNeeded();
}

void ResumeScoringCoordinator::ownerDidDisappear(const QUuid &owner)
{
    // An unknown owner or one already removed changes nothing, so isMonitoringChanged() is emitted
    // only when the last owner really leaves.
    if (!m_owners.remove(owner) || !m_owners.isEmpty())
        return;
    emit isMonitoringChanged();
    pause();
}

void ResumeScoringCoordinator::pause()
{
    cancelMonitoring();
    cancelReconciliation();
    // A phase under way is kept while the flag is set, as monitoring will continue it, and a
    // terminal phase stays until it is dismissed or replaced.
    if (!isAnalyzing() && !m_phase.isTerminal())
        setPhase(ResumeScoringPhase::idle());
}

// Forgets the run entirely, unlike pause(): the persisted outcome, the dismissals and the notified
// run all go, so even a run that was seen before would be shown and notified afresh.
void ResumeScoringCoordinator::cancelAndReset()
{
    cancelMonitoring();
    cancelReconciliation();
    storeActiveResumeId(std::nullopt);
    setEstimate(std::nullopt);
    setPhase(ResumeScoringPhase::idle());
    m_defaults.remove(exhaustedWindowCountKey());
    m_defaults.remove(notifiedRunKey());
    clearPersistedTerminalPhase();
    m_defaults.remove(acknowledgedCompletedRunIdKey());
    m_defaults.remove(acknowledgedFailedFingerprintKey());
    m_currentCompletedRunId.reset();
    m_currentFailedResumeFingerprint.reset();
    setAnalyzing(false);
}

void ResumeScoringCoordinator::resumeDeleted(std::optional<qint64> id, bool libraryEmpty)
{
    // While resume 7 is followed, deleting 9 changes nothing, but deleting 7 or emptying the
    // library resets. A missing id on either side matches nothing.
    if (libraryEmpty || (id && m_activeResumeId && *id == *m_activeResumeId))
        cancelAndReset();
}

// --- monitoring ----------------------------------------------------------------------------

void ResumeScoringCoordinator::startMonitoring()
{
    if (m_monitor.isActive())
        return;
    // The window starting now takes the place of any retry still waiting.
    m_retry.cancel();
    // The coroutine keeps the number it was started with; any later start or cancel makes the two
    // differ.
    const int generation = ++m_monitoringGeneration;
    QPointer<ResumeScoringCoordinator> self(this);
    // The lambda is not a coroutine itself. It hands its captures by value to a static one, whose
    // frame therefore does not depend on the lambda's lifetime.
    m_monitor.start([self, generation](CancellationToken token) {
        return monitorUntilTerminal(self, generation, token);
    });
}

void ResumeScoringCoordinator::cancelMonitoring()
{
    // Bumped before the cancels, because a cancelled wait can resume at once and must already find
    // its generation stale.
    ++m_monitoringGeneration;
    m_monitor.cancel();
    m_retry.cancel();
}

// Runs one window of polls: refresh the resume's status, read the progress, resolve both into a
// phase, sleep. It ends on a terminal phase, a confirmed missing resume, cancellation or the poll
// limit. The function is static and takes a guarded pointer because the coordinator may be
// destroyed during any await; the pointer has to be tested after each one before it is used.
QCoro::Task<> ResumeScoringCoordinator::monitorUntilTerminal(QPointer<ResumeScoringCoordinator> self, int generation,
                                                              CancellationToken token)
{
    std::optional<QString> lastStatus;
    int noResumeCount = 0;
    for (int poll = 0; !token.isCancelled(); ++poll) {
        // Once the status is ready, the summary is read again only on every
        // readySummaryRecheckInterval-th poll. An interval of 5, for instance, would re-check at
        // polls 4, 9 and 14.
        auto refresh = refreshedResumeStatus(self, lastStatus, (poll + 1) % readySummaryRecheckInterval == 0);
        const StatusRefresh refreshed = co_await refresh;
        if (!self)
            co_return;
        lastStatus = refreshed.status;
        auto progressRead = self->loadProgress();
        const auto reply = co_await progressRead;
        if (!self)
            co_return;
        // A begin(), pause() or reset may have happened during the reads, and these replies would
        // then belong to an abandoned run.
        if (token.isCancelled() || self->m_monitoringGeneration != generation) {
            // After a newer start m_monitor belongs to another coroutine, so only the current
            // generation may release it.
            if (self->m_monitoringGeneration == generation)
                self->m_monitor.cancel();
            co_return;
        }

        // A first confirmed absence may only mean Wait: the phase is then left as it is and the
        // next poll follows after the normal pause.
        const NoResumeStep step = noResumeStep(refreshed.confirmedNoResume, noResumeCount);
        if (step == NoResumeStep::Reset) {
            self->cancelAndReset();
            co_return;
        }
        std::chrono::milliseconds pause = 3s;
        if (step == NoResumeStep::Proceed) {
            // A failed read counts as no progress, and the phase is then resolved from the status
            // alone.
            const std::optional<ResumeScoringProgress> scoped =
                self->scopedProgress(reply.ok() ? reply.value().progress : std::nullopt);
            const ResumeScoringPhase phase = ResumeScoringPhase::resolve(lastStatus, scoped);
            // Dropped unless the phase is under way, so an old estimate does not linger on a
            // finished card.
            self->setEstimate(phase.isUnderWay() && scoped ? scoped->estimatedSecondsRemaining : std::nullopt);
            // Copied before setPhase() overwrites it, because the announcement compares the two.
            const ResumeScoringPhase old = self->m_phase;
            self->setPhase(phase);
            self->announceMaterialTransition(old, phase);
            if (self->finishIfTerminal(phase, scoped)) {
                // Finishing can emit app events, and a handler might start a new run, so the
                // generation is checked again before the monitor is released.
                if (self->m_monitoringGeneration == generation)
                    self->m_monitor.cancel();
                co_return;
            }
            // Polls 0 to 19 are each followed by 3 seconds, about a minute of waiting. From poll
            // 20 on the pause is 10 seconds, except during parsing, which keeps the short one.
            if (phase.kind != ResumeScoringPhase::Kind::Parsing && poll >= 20)
                pause = 10s;
        }
        auto wait = self->m_deps.sleep(pause, token);
        co_await wait;
        if (!self)
            co_return;
        // The last poll sleeps as well before its window ends, so the retry delay is counted from
        // after that pause.
        if (poll + 1 >= self->m_deps.maxMonitoringPolls)
            break;
    }
    // Cancellation leads here too; endWindow() recognises it by the changed generation.
    self->endWindow(generation);
}

void ResumeScoringCoordinator::endWindow(int generation)
{
    setEstimate(std::nullopt);
    if (m_monitoringGeneration != generation)
        return;
    // The count lives in the defaults, so it carries on after a restart. With a limit of 3, the
    // first and second window each schedule a retry and the third gives up.
    const qint64 windows = m_defaults.integerValue(exhaustedWindowCountKey(), 0) + 1;
    m_defaults.setValue(exhaustedWindowCountKey(), windows);
    // Released before the retry is scheduled, since startMonitoring() does nothing while a monitor
    // is active.
    m_monitor.cancel();
    if (windows < m_deps.maxMonitoringWindows) {
        scheduleRetry(60s, generation);
        return;
    }
    m_defaults.remove(exhaustedWindowCountKey());
    setAnalyzing(false);
    // Ran out of time rather than failed: shown, kept, but not announced.
    setPhase(ResumeScoringPhase::failed());
    persistTerminalPhase(m_phase);
}

void ResumeScoringCoordinator::scheduleRetry(std::chrono::milliseconds delay, int generation)
{
    QPointer<ResumeScoringCoordinator> self(this);
    m_retry.start([self, delay, generation](CancellationToken token) { return retryAfter(self, delay, generation, token); });
}

QCoro::Task<> ResumeScoringCoordinator::retryAfter(QPointer<ResumeScoringCoordinator> self,
                                                   std::chrono::milliseconds delay, int generation,
                                                   CancellationToken token)
{
    auto wait = self->m_deps.sleep(delay, token);
    co_await wait;
    // During the delay the coordinator may have gone, the retry may have been cancelled, another
    // run may have started, or the flag may have been cleared from outside.
    if (!self || token.isCancelled() || self->m_monitoringGeneration != generation || !self->isAnalyzing())
        co_return;
    self->m_retry.cancel();
    self->startMonitoring();
}

// Gives the status to use for this poll and whether the server confirmed that there is no resume.
// A ready status is reused without a request unless a re-check is due, which saves one read on
// most rounds.
QCoro::Task<ResumeScoringCoordinator::StatusRefresh>
ResumeScoringCoordinator::refreshedResumeStatus(QPointer<ResumeScoringCoordinator> self, std::optional<QString> status,
                                                bool recheckReady)
{
    const bool ready = isReadyStatus(status);
    if (ready && !recheckReady)
        co_return StatusRefresh{status, false};
    auto read = self->loadSummary();
    const auto reply = co_await read;
    // Only a successful reply without a resume confirms the absence. A failed request or a false
    // success flag does not, so an outage cannot reset the run.
    if (reply.ok() && reply.value().success && !reply.value().resume)
        co_return StatusRefresh{std::nullopt, true};
    // A re-check only serves to notice a resume that vanished.
    if (ready)
        co_return StatusRefresh{status, false};
    // An unusable reply clears the status, which makes the next poll read the summary again.
    if (!reply.ok() || !reply.value().resume)
        co_return StatusRefresh{std::nullopt, false};
    const ResumeSummary &resume = *reply.value().resume;
    // Noted as soon as the failure is seen, because persistTerminalPhase() and dismissStatus()
    // later store this identity and the progress reply does not supply one.
    if (self && resume.processingStatus && isFailedStatus(*resume.processingStatus))
        self->m_currentFailedResumeFingerprint = fingerprint(resume).value_or(unidentifiedFailedResume());
    co_return StatusRefresh{resume.processingStatus, false};
}

// Asks for several confirmed absences in a row before a reset. If three were needed, the sequence
// absent, absent, present, absent would leave the count at 1 and the run alive.
ResumeScoringCoordinator::NoResumeStep ResumeScoringCoordinator::noResumeStep(bool confirmed, int &count)
{
    if (!confirmed) {
        count = 0;
        return NoResumeStep::Proceed;
    }
    ++count;
    return count >= noResumeConfirmationPolls ? NoResumeStep::Reset : NoResumeStep::Wait;
}

// Lets through only progress that can belong to the followed resume. With id 7, progress for 9 is
// dropped, while progress for 7 or without an id passes.
std::optional<ResumeScoringProgress>
ResumeScoringCoordinator::scopedProgress(const std::optional<ResumeScoringProgress> &progress)
{
    if (!m_activeResumeId) {
        // The first progress to carry an id decides which resume is followed. Without one the id
        // stays unset, and a later poll can still supply it.
        storeActiveResumeId(progress ? progress->resumeId : std::nullopt);
        return progress;
    }
    if (progress && (!progress->resumeId || *progress->resumeId == *m_activeResumeId))
        return progress;
    return std::nullopt;
}

bool ResumeScoringCoordinator::finishIfTerminal(const ResumeScoringPhase &phase,
                                                const std::optional<ResumeScoringProgress> &progress)
{
    if (!phase.isTerminal())
        return false;
    m_defaults.remove(exhaustedWindowCountKey());
    // Only the persisted id is removed. The member stays, so resumeDeleted() can still match the
    // finished resume and clear its card.
    m_defaults.remove(activeResumeIdKey());
    if (phase.kind == ResumeScoringPhase::Kind::Completed) {
        // Must be set before persisting, which stores it beside the phase.
        m_currentCompletedRunId = completedRunId(progress);
        persistTerminalPhase(phase);
        finishCompletedRun(progress);
    } else {
        persistTerminalPhase(phase);
        setAnalyzing(false);
    }
    return true;
}

void ResumeScoringCoordinator::announceMaterialTransition(const ResumeScoringPhase &from, const ResumeScoringPhase &to)
{
    using Kind = ResumeScoringPhase::Kind;
    // New counts within the partial phase stay silent, so assistive technology is not interrupted
    // at every poll. A completed phase is announced whenever it differs from the old one.
    const bool material = (to.kind == Kind::Partial && from.kind != Kind::Partial)
        || (to.kind == Kind::Completed && from != to) || (to.kind == Kind::Failed && from.kind != Kind::Failed);
    if (!material)
        return;
    // Qt Quick has no spoken announcement of its own: the status card's accessible text
    // carries this, and assistive technology reads the change.
    m_announcement = to.accessibilityValue();
    emit announcementChanged();
}

// --- outcome, identities and reconciliation -------------------------------------------------

QString ResumeScoringCoordinator::completedRunId(const std::optional<ResumeScoringProgress> &progress)
{
    // The result is compared with stored identities, so the same run must give the same text each
    // time. Without a run id, resume 42 yields "unidentified-completed-run:resume:42", and two
    // such runs of that resume count as one.
    if (progress && progress->runId)
        return *progress->runId;
    if (progress && progress->resumeId)
        return QStringLiteral("unidentified-completed-run:resume:") + QString::number(*progress->resumeId);
    return QStringLiteral("unidentified-completed-run");
}

// Identifies a file so that a failure can be recognised later. The digest wins when present;
// otherwise the non-blank metadata is joined, for example "metadata:cv.pdf|pdf|1000" when the
// upload time is missing.
std::optional<QString> ResumeScoringCoordinator::fingerprint(const ResumeSummary &resume)
{
    if (resume.fileSha256) {
        // Trimmed and lowercased, so the same digest written differently is still the same file.
        const QString digest = resume.fileSha256->trimmed();
        if (!digest.isEmpty())
            return QStringLiteral("sha256:") + digest.toLower();
    }
    QStringList parts;
    const std::optional<QString> size = resume.fileSize ? std::optional(QString::number(*resume.fileSize)) : std::nullopt;
    for (const std::optional<QString> &part : {resume.fileName, resume.fileType, size, resume.uploadedAt}) {
        if (part && !part->trimmed().isEmpty())
            parts.append(part->trimmed());
    }
    // Nothing to identify the file by; callers that need a value fall back to
    // unidentifiedFailedResume().
    if (parts.isEmpty())
        return std::nullopt;
    return QStringLiteral("metadata:") + parts.join(u'|');
}

// Writes the members directly instead of through setPhase(): this runs in the constructor, before
// anything can be connected to the signals.
void ResumeScoringCoordinator::restoreTerminalPhase()
{
    const QString status = m_defaults.stringValue(terminalStatusKey());
    if (status == u"completed")
        m_phase = ResumeScoringPhase::completed(m_defaults.integerValue(terminalScoredKey()),
                                                m_defaults.integerValue(terminalTotalKey()));
    else if (status == u"failed")
        m_phase = ResumeScoringPhase::failed();
    if (m_defaults.contains(terminalCompletedRunIdKey()))
        m_currentCompletedRunId = m_defaults.stringValue(terminalCompletedRunIdKey());
    if (m_defaults.contains(terminalFailedFingerprintKey()))
        m_currentFailedResumeFingerprint = m_defaults.stringValue(terminalFailedFingerprintKey());
    // A stored failure without a fingerprint gets the placeholder, so that reconcile() can still
    // recognise it as the one on show.
    if (m_phase.kind == ResumeScoringPhase::Kind::Failed && !m_currentFailedResumeFingerprint)
        m_currentFailedResumeFingerprint = unidentifiedFailedResume();
}

// Each outcome removes the keys that belong only to the other, so a restore cannot pair a
// completed run with a failed file. Phases that are not terminal are ignored.
void ResumeScoringCoordinator::persistTerminalPhase(const ResumeScoringPhase &phase)
{
    if (phase.kind == ResumeScoringPhase::Kind::Completed) {
        m_defaults.setValue(terminalStatusKey(), QStringLiteral("completed"));
        m_defaults.setValue(terminalScoredKey(), phase.scored);
        m_defaults.setValue(terminalTotalKey(), phase.total);
        if (m_currentCompletedRunId)
            m_defaults.setValue(terminalCompletedRunIdKey(), *m_currentCompletedRunId);
        else
            m_defaults.remove(terminalCompletedRunIdKey());
        m_defaults.remove(terminalFailedFingerprintKey());
    } else if (phase.kind == ResumeScoringPhase::Kind::Failed) {
        m_defaults.setValue(terminalStatusKey(), QStringLiteral("failed"));
        m_defaults.remove(terminalScoredKey());
        m_defaults.remove(terminalTotalKey());
        m_defaults.remove(terminalCompletedRunIdKey());
        m_defaults.setValue(terminalFailedFingerprintKey(),
                            m_currentFailedResumeFingerprint.value_or(unidentifiedFailedResume()));
    }
}

// Leaves the dismissal and notification keys alone, so a dismissed outcome stays dismissed after
// its phase is cleared.
void ResumeScoringCoordinator::clearPersistedTerminalPhase()
{
    for (const QString &key : {terminalStatusKey(), terminalScoredKey(), terminalTotalKey(), terminalCompletedRunIdKey(),
                               terminalFailedFingerprintKey()})
        m_defaults.remove(key);
}

void ResumeScoringCoordinator::finishCompletedRun(const std::optional<ResumeScoringProgress> &progress)
{
    const QString identity = completedRunId(progress);
    // The notified identity is persisted, so a run met again by reconciliation or after a restart
    // does not send its events twice in a row.
    const bool announced = m_defaults.contains(notifiedRunKey()) && m_defaults.stringValue(notifiedRunKey()) == identity;
    // Comes before the early return, because the run is over whether or not it was notified
    // earlier.
    setAnalyzing(false);
    if (announced)
        return;
    // Stored before the signals go out, so a handler that leads back here finds the run already
    // marked.
    m_defaults.setValue(notifiedRunKey(), identity);
    // The runId entry is present even when it is empty, while resumeId is added only when known.
    QVariantMap userInfo{{QStringLiteral("runId"), progress && progress->runId ? *progress->runId : QString()}};
    if (progress && progress->resumeId)
        userInfo.insert(QStringLiteral("resumeId"), *progress->resumeId);
    emit AppEvents::shared().pelloraResumeScoringDidComplete(userInfo);
    emit AppEvents::shared().pelloraJobFeedPreferencesDidChange();
}

void ResumeScoringCoordinator::dismissStatus()
{
    if (m_phase.kind == ResumeScoringPhase::Kind::Completed) {
        // Recorded before the current id is reset below. adoptReconciledCompletion() compares it
        // with the server's run and stays idle on a match.
        m_defaults.setValue(acknowledgedCompletedRunIdKey(),
                            m_currentCompletedRunId.value_or(QStringLiteral("unidentified-completed-run")));
        setPhase(ResumeScoringPhase::idle());
        clearPersistedTerminalPhase();
        m_currentCompletedRunId.reset();
    } else if (m_phase.kind == ResumeScoringPhase::Kind::Failed) {
        // The same for a failure, keyed by file: a different file has another fingerprint, so its
        // failure still shows.
        m_defaults.setValue(acknowledgedFailedFingerprintKey(),
                            m_currentFailedResumeFingerprint.value_or(unidentifiedFailedResume()));
        setPhase(ResumeScoringPhase::idle());
        clearPersistedTerminalPhase();
        m_currentFailedResumeFingerprint.reset();
    }
}

void ResumeScoringCoordinator::cancelReconciliation()
{
    // As with monitoring, the number changes first, so a coroutine resumed by the cancel is
    // already stale.
    ++m_reconciliationGeneration;
    m_reconciliation.cancel();
}

void ResumeScoringCoordinator::reconcileServerScoringIfNeeded()
{
    // Monitoring follows the server itself, so a reconciliation is needed only while the flag is
    // clear, and one at a time is enough.
    if (m_reconciliation.isActive() || isAnalyzing())
        return;
    const int generation = ++m_reconciliationGeneration;
    QPointer<ResumeScoringCoordinator> self(this);
    m_reconciliation.start([self, generation](CancellationToken token) { return reconcile(self, generation, token); });
}

// Makes one pass without polling. The summary decides first: no resume resets, parsing starts a
// monitored run, and a failure is adopted. Only if none of these applies is the progress read, for
// an outcome or a run the local state does not know of.
QCoro::Task<> ResumeScoringCoordinator::reconcile(QPointer<ResumeScoringCoordinator> self, int generation,
                                                  CancellationToken token)
{
    const auto stale = [&] {
        // The flag is part of the test because a begin() during an await takes over, and this
        // older answer must not override it.
        return !self || token.isCancelled() || self->m_reconciliationGeneration != generation || self->isAnalyzing();
    };
    const auto finish = [&] {
        // Releases the slot only if no newer reconciliation has claimed it.
        if (self && self->m_reconciliationGeneration == generation)
            self->m_reconciliation.cancel();
    };
    auto summaryRead = self->loadSummary();
    const auto summary = co_await summaryRead;
    if (stale()) {
        finish();
        co_return;
    }
    const std::optional<ResumeSummary> resume = summary.ok() ? summary.value().resume : std::nullopt;
    if (summary.ok() && summary.value().success && !resume) {
        // Here and below the slot is released before any state changes, so it is already free when
        // signal handlers run.
        finish();
        // When already idle, nothing is reset and stored dismissals remain.
        if (self->m_phase.kind != ResumeScoringPhase::Kind::Idle)
            self->cancelAndReset();
        co_return;
    }
    const QString failureIdentity =
        (resume ? fingerprint(*resume) : std::nullopt).value_or(unidentifiedFailedResume());
    // Resolved without progress, so the result rests on the summary's status alone.
    const ResumeScoringPhase local =
        ResumeScoringPhase::resolve(resume ? resume->processingStatus : std::nullopt, std::nullopt);
    if (local.kind == ResumeScoringPhase::Kind::Parsing) {
        finish();
        // No id is passed here; scopedProgress() adopts one from the first progress that carries
        // it.
        self->begin(std::nullopt);
        co_return;
    }
    if (local.kind == ResumeScoringPhase::Kind::Failed) {
        // A failure already on the card, or dismissed for this same file, is not raised again.
        const bool shown = self->m_phase.kind == ResumeScoringPhase::Kind::Failed
            && self->m_currentFailedResumeFingerprint == failureIdentity;
        const bool acknowledged = self->m_defaults.contains(acknowledgedFailedFingerprintKey())
            && self->m_defaults.stringValue(acknowledgedFailedFingerprintKey()) == failureIdentity;
        finish();
        if (!shown && !acknowledged)
            self->adoptReconciledFailure(failureIdentity);
        co_return;
    }
    auto progressRead = self->loadProgress();
    const auto progress = co_await progressRead;
    if (stale()) {
        finish();
        co_return;
    }
    finish();
    // A failed read or a reply without progress leaves the current phase as it is.
    if (progress.ok() && progress.value().progress)
        self->adoptReconciledProgress(*progress.value().progress, failureIdentity);
}

// Acts on the progress status regardless of case; a status outside the listed ones changes
// nothing.
void ResumeScoringCoordinator::adoptReconciledProgress(const ResumeScoringProgress &progress,
                                                       const QString &failureFingerprint)
{
    const QString status = progress.status.toLower();
    if (status == u"completed") {
        adoptReconciledCompletion(progress);
    } else if (status == u"failed" || status == u"error") {
        const bool acknowledged = m_defaults.contains(acknowledgedFailedFingerprintKey())
            && m_defaults.stringValue(acknowledgedFailedFingerprintKey()) == failureFingerprint;
        const bool shown = m_phase.kind == ResumeScoringPhase::Kind::Failed && m_currentFailedResumeFingerprint
            && *m_currentFailedResumeFingerprint == failureFingerprint;
        if (!acknowledged && !shown)
            adoptReconciledFailure(failureFingerprint);
    } else if (status == u"scoring" || status == u"processing" || status == u"queued" || status == u"pending") {
        // Scoring that the server already has under way is followed as if it had been started
        // here.
        begin(progress.resumeId);
    }
}

void ResumeScoringCoordinator::adoptReconciledFailure(const QString &fingerprint)
{
    const ResumeScoringPhase old = m_phase;
    m_currentCompletedRunId.reset();
    // Set before the phase is persisted, which would otherwise store the previous file's identity
    // or the placeholder.
    m_currentFailedResumeFingerprint = fingerprint;
    storeActiveResumeId(std::nullopt);
    setEstimate(std::nullopt);
    m_defaults.remove(exhaustedWindowCountKey());
    setPhase(ResumeScoringPhase::failed());
    persistTerminalPhase(m_phase);
    setAnalyzing(false);
    // If one failure replaces another, both kinds are Failed and nothing is announced, though the
    // stored fingerprint changes.
    announceMaterialTransition(old, m_phase);
}

void ResumeScoringCoordinator::adoptReconciledCompletion(const ResumeScoringProgress &progress)
{
    const QString identity = completedRunId(progress);
    storeActiveResumeId(std::nullopt);
    setEstimate(std::nullopt);
    m_defaults.remove(exhaustedWindowCountKey());
    // A run dismissed earlier returns to idle and skips finishCompletedRun(), so it sends no
    // events either.
    if (m_defaults.contains(acknowledgedCompletedRunIdKey())
        && m_defaults.stringValue(acknowledgedCompletedRunIdKey()) == identity) {
        m_currentCompletedRunId.reset();
        m_currentFailedResumeFingerprint.reset();
        setPhase(ResumeScoringPhase::idle());
        clearPersistedTerminalPhase();
        setAnalyzing(false);
        return;
    }
    const ResumeScoringPhase old = m_phase;
    m_currentCompletedRunId = identity;
    m_currentFailedResumeFingerprint.reset();
    // A completion outdates the dismissed failure, so a later failure of the same file is shown
    // again.
    m_defaults.remove(acknowledgedFailedFingerprintKey());
    setPhase(ResumeScoringPhase::completed(progress.scoredJobs, progress.totalJobs));
    persistTerminalPhase(m_phase);
    announceMaterialTransition(old, m_phase);
    // Comes last, so the phase and its persisted copy are in place when the app events reach their
    // handlers. It also clears the analysis flag.
    finishCompletedRun(progress);
}
