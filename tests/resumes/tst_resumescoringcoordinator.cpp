/*
 * Drives a ResumeScoringCoordinator from outside and checks its phase, its stored keys and its
 * signals. Fixture joins a Script of replies, a ManualClock, an in-memory UserDefaults and a plain
 * bool into the coordinator's dependencies. The scripted loaders finish without suspending, so
 * begin() or ownerDidAppear() runs on to the first sleep before it returns, and step() then moves
 * the clock to let the next poll happen. Script replies must therefore be set before the call that
 * reads them. Calling make() again builds a new coordinator over the same store, flag and script,
 * which is how the tests play a restart.
 */
#include "core/AppEvents.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "harness/TestRegistry.h"
#include "resumes/ResumeScoringCoordinator.h"

#include <QSignalSpy>
#include <QTest>

// The scoring coordinator over scripted loaders, an in-memory store and a manual clock
// behind its injected sleep: each clock step lets one poll run. What is checked is what
// the user sees and what survives a restart: the phase, the waits between polls, the
// windows, the persisted outcome and the one completion notice per run.

using namespace std::chrono_literals;
using Coordinator = ResumeScoringCoordinator;
using Phase = ResumeScoringPhase;
using SummaryReply = Result<ResumeSummaryResponse, APIError>;
using ProgressReply = Result<ResumeScoringProgressResponse, APIError>;

namespace {

// Wraps a value in a task that awaits nothing. QCoro tasks start at once, so the caller that
// awaits this carries on in the same call stack and the tests can assert right after begin()
// without an event loop. The value is taken by copy and so lives in the coroutine frame.
template<typename T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}

// Logs the wait before awaiting it, so the log counts sleeps that have started, including one
// still pending or later cancelled. The clock and the log are held by pointer and must outlive the
// task.
QCoro::Task<> loggedSleep(ManualClock *clock, QList<std::chrono::milliseconds> *log, std::chrono::milliseconds d,
                          CancellationToken token)
{
    log->append(d);
    auto pause = clock->sleep(d, token);
    co_await pause;
}

// Builds a successful reply that holds a resume. A status of nullopt differs from an empty string:
// ResumeScoringPhase reads the first as no status and the second as still parsing.
SummaryReply summaryWith(std::optional<QString> status, QString sha = QStringLiteral("ABC"))
{
    ResumeSummary resume;
    resume.processingStatus = std::move(status);
    resume.fileSha256 = std::move(sha);
    return ResumeSummaryResponse{true, resume};
}

// A successful reply that says there is no resume. The coordinator treats it differently from an
// APIError, as noResumeTwiceInARowResets() shows.
SummaryReply noResume() { return ResumeSummaryResponse{true, std::nullopt}; }

ProgressReply progressOf(const QString &status, qint64 scored, qint64 total, std::optional<qint64> resumeId = {},
                         std::optional<QString> runId = {}, std::optional<qint64> estimate = {})
{
    ResumeScoringProgress progress;
    progress.eventType = QStringLiteral("scoring");
    progress.status = status;
    progress.scoredJobs = scored;
    progress.totalJobs = total;
    progress.resumeId = resumeId;
    progress.runId = std::move(runId);
    progress.estimatedSecondsRemaining = estimate;
    return ResumeScoringProgressResponse{true, progress};
}

ProgressReply noRun() { return ResumeScoringProgressResponse{true, std::nullopt}; }

// Scripted loaders: each read takes the next reply, and the last one repeats.
struct Script
{
    // By default there is neither a resume nor a run. Both lists must keep at least one reply,
    // because the index is clamped to size - 1 and an empty list would give -1.
    QList<SummaryReply> summaries{noResume()};
    QList<ProgressReply> progresses{noRun()};
    int summaryReads = 0;
    int progressReads = 0;
    // The poll (progress read) index at which each summary read happened.
    QList<int> summaryReadPolls;

    // Notes how many progress reads came before this summary read. A poll that reads both takes
    // the summary first, so the tenth poll records 9, the zero-based index of the progress read
    // about to follow.
    SummaryReply nextSummary()
    {
        summaryReadPolls.append(progressReads);
        // With two replies, four reads use indexes 0, 1, 1 and 1. The counter keeps growing when a
        // test swaps the list, so a new one-entry list takes effect on the next read.
        return summaries.at(std::min<qsizetype>(summaryReads++, summaries.size() - 1));
    }
    ProgressReply nextProgress() { return progresses.at(std::min<qsizetype>(progressReads++, progresses.size() - 1)); }
};

struct Fixture
{
    // The defaults of 600 polls and 3 windows keep the limits out of reach for tests that take a
    // few steps. Tests about the limits pass their own.
    explicit Fixture(int polls = 600, int windows = 3) { make(polls, windows); }

    // Builds the coordinator afresh while the store, the flag, the clock, the script counters and
    // the sleep log carry on. Anything the new coordinator knows at once must have come from the
    // store or the flag.
    void make(int polls = 600, int windows = 3)
    {
        // The old coordinator goes first, so two of them do not share the store and the clock
        // while the new one is being built.
        coordinator.reset();
        Coordinator::Dependencies deps;
        deps.summaryLoader = [this] { return ready(script.nextSummary()); };
        deps.progressLoader = [this] { return ready(script.nextProgress()); };
        deps.userDefaults = defaults.get();
        deps.maxMonitoringPolls = polls;
        deps.maxMonitoringWindows = windows;
        // This lambda is no coroutine itself. loggedSleep() receives what it needs as parameters,
        // so a suspended sleep does not depend on the lambda's captures.
        deps.sleep = [this](std::chrono::milliseconds d, CancellationToken token) {
            return loggedSleep(&clock, &sleeps, d, token);
        };
        // The flag lives in the fixture and not in the coordinator, so it outlasts make(). Tests
        // also set it directly to stand for an analysis that was, or was not, under way.
        deps.analysisFlag = {[this] { return analyzing; }, [this](bool on) {
                                 analyzing = on;
                                 ++flagSaves;
                             }};
        coordinator = std::make_unique<Coordinator>(std::move(deps));
    }
    // Lets `n` sleeps end, one poll (or retry) each.
    void step(int n = 1)
    {
        // A step of 60 s covers the longest wait met here, the retry between two windows, as well
        // as the 3 s and 10 s waits between polls.
        for (int i = 0; i < n; ++i)
            clock.advance(60s);
    }

    Script script;
    ManualClock clock;
    QList<std::chrono::milliseconds> sleeps;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    bool analyzing = false;
    int flagSaves = 0;
    // Declared last and so destroyed first, while the clock, the script and the store that its
    // dependencies point to still exist.
    std::unique_ptr<Coordinator> coordinator;
};

} // namespace


// Tests that need a coordinator build their own Fixture, so stored state does not leak between
// them. AppEvents::shared() is common to all of them, which is why each spy is created before the
// action it counts.
class TestResumeScoringCoordinator : public QObject
{
    Q_OBJECT
private slots:
    // Polls 1 to 20 are followed by 3 s and polls 21 to 25 by 10 s. The last poll sleeps too,
    // which gives 25 sleeps, and a single window adds no 60 s retry to the log.
    void waitsThreeSecondsTwentyTimesThenTen()
    {
        Fixture fx(25, 1);
        fx.script.summaries = {summaryWith("ready")};
        fx.script.progresses = {progressOf("scoring", 0, 10)};
        fx.coordinator->begin(4);
        // Five steps more than there are polls, to show that nothing sleeps again once the window
        // is used up.
        fx.step(30);
        QCOMPARE(fx.sleeps.size(), 25);
        for (int i = 0; i < 25; ++i)
            QCOMPARE(fx.sleeps.at(i), i < 20 ? 3000ms : 10000ms);
    }

    // The same 25 polls, but with a resume still being processed: the longer wait after the
    // twentieth poll does not apply while the phase is parsing.
    void waitsThreeSecondsThroughoutWhileParsing()
    {
        Fixture fx(25, 1);
        fx.script.summaries = {summaryWith("processing")};
        fx.coordinator->begin(4);
        QCOMPARE(fx.coordinator->phaseValue(), Phase::parsing());
        fx.step(30);
        QCOMPARE(fx.sleeps.size(), 25);
        QVERIFY(std::all_of(fx.sleeps.begin(), fx.sleeps.end(), [](auto d) { return d == 3000ms; }));
    }

    // Once the summary is ready it is read on the first poll and then on polls 10, 20 and 30,
    // which are the indexes 0, 9, 19 and 29. A limit of 31 leaves one poll after the last reread,
    // to show that it does not read the summary again.
    void rereadsReadySummaryOnEveryTenthPoll()
    {
        Fixture fx(31, 1);
        fx.script.summaries = {summaryWith("ready")};
        fx.script.progresses = {progressOf("queued", 0, 10)};
        fx.coordinator->begin(4);
        fx.step(35);
        QCOMPARE(fx.script.progressReads, 31);
        QCOMPARE(fx.script.summaryReadPolls, (QList<int>{0, 9, 19, 29}));
    }

    void adoptsTheRunsResumeAndIgnoresAnotherResume()
    {
        Fixture fx;
        fx.script.summaries = {summaryWith("ready")};
        // The first reply names resume 7 with 90 s left, the second names resume 8. Since begin()
        // was given no id, the first one decides which resume is followed.
        fx.script.progresses = {progressOf("scoring", 2, 10, 7, {}, 90), progressOf("completed", 10, 10, 8)};
        fx.coordinator->begin(std::nullopt);
        QCOMPARE(fx.coordinator->activeResumeId(), std::optional<qint64>(7));
        QCOMPARE(fx.defaults->integerValue(Coordinator::activeResumeIdKey()), 7);
        QCOMPARE(fx.coordinator->phaseValue(), Phase::partial(2, 10));
        QCOMPARE(fx.coordinator->estimatedSecondsRemaining(), std::optional<qint64>(90));
        fx.step();
        // Resume 8's finished run is not ours: no progress is known for 7.
        QCOMPARE(fx.coordinator->phaseValue(), Phase::queued());
        QCOMPARE(fx.coordinator->estimatedSecondsRemaining(), std::nullopt);
        QCOMPARE(fx.coordinator->activeResumeId(), std::optional<qint64>(7));
    }

    // One poll in each of two windows gives the sleeps 3 s, 60 s and 3 s. The first exhausted
    // window is counted in the store and leaves the phase alone; the second ends the run as
    // failed, clears the flag and the count, and stays silent: no announcement and no completion
    // signal.
    void windowsRunOutIntoAnUnannouncedFailure()
    {
        Fixture fx(1, 2);
        fx.script.summaries = {summaryWith("ready")};
        fx.script.progresses = {progressOf("queued", 0, 10)};
        QSignalSpy completions(&AppEvents::shared(), &AppEvents::pelloraResumeScoringDidComplete);
        fx.coordinator->begin(3);
        fx.step(); // the first window's only poll ends; a retry waits 60 s
        QCOMPARE(fx.defaults->integerValue(Coordinator::exhaustedWindowCountKey()), 1);
        QVERIFY(fx.coordinator->hasPendingRetry());
        QCOMPARE(fx.sleeps.last(), 60000ms);
        QCOMPARE(fx.coordinator->phaseValue(), Phase::queued());
        fx.step(); // the retry starts the second window
        fx.step(); // which ends the analysis
        QCOMPARE(fx.script.progressReads, 2);
        QCOMPARE(fx.coordinator->phaseValue(), Phase::failed());
        QVERIFY(!fx.analyzing);
        QVERIFY(!fx.defaults->contains(Coordinator::exhaustedWindowCountKey()));
        QCOMPARE(fx.defaults->stringValue(Coordinator::terminalStatusKey()), "failed");
        QCOMPARE(fx.coordinator->announcement(), QString());
        QCOMPARE(completions.count(), 0);
        QVERIFY(!fx.coordinator->hasMonitorRun());
    }

    // Only two empty replies in direct succession reset the run. A resume breaks the streak, and
    // so does a failed read: in the last row the empty replies are the first and the third, so
    // neither confirms the other.
    void noResumeTwiceInARowResets_data()
    {
        QTest::addColumn<QList<SummaryReply>>("summaries");
        QTest::addColumn<bool>("reset");
        QTest::newRow("twice") << QList<SummaryReply>{noResume(), noResume()} << true;
        QTest::newRow("once, then a resume") << QList<SummaryReply>{noResume(), summaryWith("processing")} << false;
        QTest::newRow("once, a failed read, once")
            << QList<SummaryReply>{noResume(), SummaryReply(APIError::invalidResponse()), noResume(),
                                   summaryWith("processing")}
            << false;
    }
    void noResumeTwiceInARowResets()
    {
        QFETCH(QList<SummaryReply>, summaries);
        QFETCH(bool, reset);
        Fixture fx;
        fx.script.summaries = summaries;
        fx.coordinator->begin(5);
        // One confirmation waits 3 s and leaves the phase alone.
        QCOMPARE(fx.sleeps, QList<std::chrono::milliseconds>{3000ms});
        QCOMPARE(fx.coordinator->phaseValue(), Phase::parsing());
        // Three steps suit the longest row: begin() takes the first of its four replies and each
        // step takes one more.
        fx.step(3);
        QCOMPARE(fx.coordinator->phaseValue(), reset ? Phase::idle() : Phase::parsing());
        QCOMPARE(fx.analyzing, !reset);
        QCOMPARE(fx.coordinator->activeResumeId(), reset ? std::nullopt : std::optional<qint64>(5));
    }

    // The run id ties the parts together: it is remembered when the completion is posted, so a
    // later sight of "run-1" posts nothing, and it is stored as acknowledged on dismissal, so a
    // later sight does not show the outcome again.
    void completionIsNoticedOnceAndSurvivesARestart()
    {
        Fixture fx;
        fx.script.summaries = {summaryWith("ready")};
        fx.script.progresses = {progressOf("scoring", 0, 12, 9, "run-1"), progressOf("completed", 12, 12, 9, "run-1")};
        // Both spies watch the shared event object and not the coordinator, so they go on counting
        // across make().
        QSignalSpy completions(&AppEvents::shared(), &AppEvents::pelloraResumeScoringDidComplete);
        QSignalSpy feed(&AppEvents::shared(), &AppEvents::pelloraJobFeedPreferencesDidChange);
        fx.coordinator->begin(9);
        fx.step();
        QCOMPARE(fx.coordinator->phaseValue(), Phase::completed(12, 12));
        QCOMPARE(completions.count(), 1);
        QCOMPARE(feed.count(), 1);
        const QVariantMap info = completions.first().first().toMap();
        QCOMPARE(info.value("runId").toString(), "run-1");
        QCOMPARE(info.value("resumeId").toLongLong(), 9);
        QVERIFY(!fx.analyzing);
        QVERIFY(!fx.defaults->contains(Coordinator::activeResumeIdKey()));
        QCOMPARE(fx.coordinator->announcement(), Phase::completed(12, 12).accessibilityValue());

        // A restart shows the same outcome before any traffic, and the reconciliation that
        // sees the same run again posts nothing.
        fx.make();
        QCOMPARE(fx.coordinator->phaseValue(), Phase::completed(12, 12));
        // Two progress reads have been made by now, so the clamped index picks this one entry. The
        // flag is already off, so the owner's arrival leads to a reconciliation and not to resumed
        // monitoring.
        fx.script.progresses = {progressOf("completed", 12, 12, 9, "run-1")};
        fx.coordinator->ownerDidAppear(QUuid::createUuid());
        QCOMPARE(fx.coordinator->phaseValue(), Phase::completed(12, 12));
        QCOMPARE(completions.count(), 1);

        // Dismissed, it stays dismissed across the next reconciliation.
        fx.coordinator->dismissStatus();
        QCOMPARE(fx.coordinator->phaseValue(), Phase::idle());
        QCOMPARE(fx.defaults->stringValue(Coordinator::acknowledgedCompletedRunIdKey()), "run-1");
        fx.make();
        QCOMPARE(fx.coordinator->phaseValue(), Phase::idle());
        fx.coordinator->ownerDidAppear(QUuid::createUuid());
        QCOMPARE(fx.coordinator->phaseValue(), Phase::idle());
        QCOMPARE(completions.count(), 1);
    }

    // With neither a run id nor a resume id, the notice's runId reads back empty, not as the
    // placeholder that completedRunId() returns, and resumeId is left out of the map. The total
    // stays at one over the owner's arrival, where there is no resume yet, and the begin() after
    // it.
    void completionWithoutIdentityCarriesAnEmptyRunId()
    {
        Fixture fx;
        fx.script.progresses = {progressOf("completed", 3, 3)};
        QSignalSpy completions(&AppEvents::shared(), &AppEvents::pelloraResumeScoringDidComplete);
        fx.coordinator->ownerDidAppear(QUuid::createUuid());
        fx.script.summaries = {summaryWith("ready")};
        fx.coordinator->begin(std::nullopt);
        QCOMPARE(completions.count(), 1);
        const QVariantMap info = completions.first().first().toMap();
        QCOMPARE(info.value("runId").toString(), QString());
        QVERIFY(!info.contains("resumeId"));
    }

    void beginWhileRunningStartsAFreshRun()
    {
        Fixture fx;
        fx.script.summaries = {summaryWith("processing")};
        fx.coordinator->begin(1);
        // Planted by hand to stand for a used window of the first run. The second begin() must
        // remove it, or the new run would start with fewer windows.
        fx.defaults->setValue(Coordinator::exhaustedWindowCountKey(), 1);
        const int reads = fx.script.summaryReads;
        fx.coordinator->begin(42);
        QCOMPARE(fx.script.summaryReads, reads + 1); // the new run polls at once
        QCOMPARE(fx.defaults->integerValue(Coordinator::activeResumeIdKey()), 42);
        QVERIFY(!fx.defaults->contains(Coordinator::exhaustedWindowCountKey()));
        QVERIFY(fx.analyzing);
        // The old run's sleep ends without a poll of its own.
        fx.step();
        QCOMPARE(fx.script.summaryReads, reads + 2);
    }

    // Both stored outcomes must survive a pause, where a phase without an outcome may fall back to
    // idle.
    void pauseKeepsAnOutcome_data()
    {
        QTest::addColumn<QString>("terminal");
        QTest::newRow("completed") << "completed";
        QTest::newRow("failed") << "failed";
    }
    void pauseKeepsAnOutcome()
    {
        QFETCH(QString, terminal);
        Fixture fx;
        // The stored status is read when a coordinator is built, and the Fixture constructor has
        // already built one over an empty store. The key must be written first and make() called
        // after it.
        fx.defaults->setValue(Coordinator::terminalStatusKey(), terminal);
        fx.make();
        fx.coordinator->pause();
        QCOMPARE(fx.coordinator->phase(), terminal);
    }

    // Pausing stops the monitor in either case. With the flag on, the phase stays so the analysis
    // can be picked up later; with it off, there is nothing to return to and the phase goes idle.
    void pauseReturnsToIdleOnlyWithoutAFlaggedAnalysis()
    {
        Fixture fx;
        fx.script.summaries = {summaryWith("processing")};
        fx.coordinator->begin(1);
        fx.coordinator->pause();
        QCOMPARE(fx.coordinator->phaseValue(), Phase::parsing());
        QVERIFY(!fx.coordinator->hasMonitorRun());
        fx.analyzing = false;
        fx.coordinator->pause();
        QCOMPARE(fx.coordinator->phaseValue(), Phase::idle());
    }

    // Owners are kept by id and not as a bare count. Owner a appears twice but leaves once; had it
    // counted twice, the monitor would still run after b left.
    void onlyTheFirstOwnerStartsAndOnlyTheLastPauses()
    {
        Fixture fx;
        // With the flag on, the first owner starts monitoring directly, so one summary read marks
        // one start.
        fx.analyzing = true;
        fx.script.summaries = {summaryWith("processing")};
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        fx.coordinator->ownerDidAppear(a);
        QCOMPARE(fx.script.summaryReads, 1);
        fx.coordinator->ownerDidAppear(b);
        fx.coordinator->ownerDidAppear(a);
        QCOMPARE(fx.script.summaryReads, 1);
        fx.coordinator->ownerDidDisappear(a);
        QVERIFY(fx.coordinator->hasMonitorRun());
        fx.coordinator->ownerDidDisappear(b);
        QVERIFY(!fx.coordinator->hasMonitorRun());
        QVERIFY(!fx.coordinator->isMonitoring());
    }

    // A deletion resets the run when it names the followed resume, here 5, or when it leaves the
    // library empty, even without an id. Deleting resume 6 leaves the analysis of 5 running.
    void resumeDeletedResetsOnlyItsOwnRun_data()
    {
        QTest::addColumn<std::optional<qint64>>("deleted");
        QTest::addColumn<bool>("libraryEmpty");
        QTest::addColumn<bool>("reset");
        QTest::newRow("the followed resume") << std::optional<qint64>(5) << false << true;
        QTest::newRow("another resume") << std::optional<qint64>(6) << false << false;
        QTest::newRow("the last resume") << std::optional<qint64>() << true << true;
    }
    void resumeDeletedResetsOnlyItsOwnRun()
    {
        QFETCH(std::optional<qint64>, deleted);
        QFETCH(bool, libraryEmpty);
        QFETCH(bool, reset);
        Fixture fx;
        fx.script.summaries = {summaryWith("processing")};
        fx.coordinator->begin(5);
        fx.coordinator->resumeDeleted(deleted, libraryEmpty);
        QCOMPARE(fx.coordinator->phaseValue(), reset ? Phase::idle() : Phase::parsing());
        QCOMPARE(fx.analyzing, !reset);
    }

    // A failure is recognised by its file and not by a run. The hash "  ABC123 " is trimmed and
    // lowercased into "sha256:abc123", and dismissing stores that as acknowledged, so the same
    // file stays quiet after a restart. Unlike a failure from exhausted windows, this one is
    // announced.
    void reconciliationAdoptsAFailureOnce()
    {
        Fixture fx;
        fx.script.summaries = {summaryWith("failed", "  ABC123 ")};
        fx.coordinator->ownerDidAppear(QUuid::createUuid());
        QCOMPARE(fx.coordinator->phaseValue(), Phase::failed());
        QCOMPARE(fx.defaults->stringValue(Coordinator::terminalFailedFingerprintKey()), "sha256:abc123");
        QCOMPARE(fx.coordinator->announcement(), Phase::failed().accessibilityValue());
        fx.coordinator->dismissStatus();
        QCOMPARE(fx.defaults->stringValue(Coordinator::acknowledgedFailedFingerprintKey()), "sha256:abc123");
        fx.make();
        fx.coordinator->ownerDidAppear(QUuid::createUuid());
        QCOMPARE(fx.coordinator->phaseValue(), Phase::idle());
        // Another file failing is news.
        fx.make();
        fx.script.summaries = {summaryWith("failed", "def")};
        fx.coordinator->ownerDidAppear(QUuid::createUuid());
        QCOMPARE(fx.coordinator->phaseValue(), Phase::failed());
    }

    // The flag is off at first. Finding a pending run makes reconciliation turn it on, adopt
    // resume 11 and start the monitor, all within ownerDidAppear().
    void reconciliationHandsOverToMonitoring()
    {
        Fixture fx;
        fx.script.summaries = {summaryWith("ready")};
        fx.script.progresses = {progressOf("pending", 0, 5, 11)};
        fx.coordinator->ownerDidAppear(QUuid::createUuid());
        QVERIFY(fx.analyzing);
        QCOMPARE(fx.coordinator->activeResumeId(), std::optional<qint64>(11));
        QVERIFY(fx.coordinator->hasMonitorRun());
    }

    // Here one empty reply is enough to reset, with no 3 s confirmation as in a monitored run. The
    // record of the notified run goes as well.
    void reconciliationWithoutAResumeResetsAShownOutcome()
    {
        Fixture fx;
        fx.defaults->setValue(Coordinator::terminalStatusKey(), "completed");
        fx.defaults->setValue(Coordinator::notifiedRunKey(), "r");
        fx.make();
        fx.coordinator->ownerDidAppear(QUuid::createUuid());
        QCOMPARE(fx.coordinator->phaseValue(), Phase::idle());
        QVERIFY(!fx.defaults->contains(Coordinator::notifiedRunKey()));
    }

    // Flag and resume id are in place before make(), as a process that ended in mid-analysis would
    // leave them. The first owner's arrival then continues with resume 12.
    void restartResumesAFlaggedAnalysis()
    {
        Fixture fx;
        fx.defaults->setValue(Coordinator::activeResumeIdKey(), 12);
        fx.analyzing = true;
        fx.make();
        fx.script.summaries = {summaryWith("ready")};
        fx.script.progresses = {progressOf("scoring", 1, 4, 12)};
        fx.coordinator->ownerDidAppear(QUuid::createUuid());
        QCOMPARE(fx.coordinator->activeResumeId(), std::optional<qint64>(12));
        QCOMPARE(fx.coordinator->phaseValue(), Phase::partial(1, 4));
    }

    void identities()
    {
        QCOMPARE(Coordinator::completedRunId(std::nullopt), "unidentified-completed-run");
        auto progress = *progressOf("completed", 1, 1, 9).value().progress;
        QCOMPARE(Coordinator::completedRunId(progress), "unidentified-completed-run:resume:9");
        // An id that is present but empty is returned as it is. The fallback to the resume id
        // depends on whether runId holds a value, not on its text.
        progress.runId = QString();
        QCOMPARE(Coordinator::completedRunId(progress), QString());
        progress.runId.reset();
        progress.resumeId.reset();
        QCOMPARE(Coordinator::completedRunId(progress), "unidentified-completed-run");

        ResumeSummary resume;
        QCOMPARE(Coordinator::fingerprint(resume), std::nullopt);
        // A hash of blanks counts as none, so the fingerprint falls back to the metadata: trimmed
        // name, type, size and upload time, joined by "|". With no hash and no metadata there is
        // no fingerprint.
        resume.fileSha256 = "  ";
        resume.fileName = " cv.pdf ";
        resume.fileType = "application/pdf";
        resume.fileSize = 2048;
        resume.uploadedAt = "2026-01-02T03:04:05Z";
        QCOMPARE(Coordinator::fingerprint(resume),
                 std::optional<QString>("metadata:cv.pdf|application/pdf|2048|2026-01-02T03:04:05Z"));
    }

    // Limits of 0 and -3 both act as 1: begin() makes one poll, and the end of its sleep closes
    // the only window, so the run fails with no retry.
    void limitsBelowOneBecomeOne()
    {
        Fixture fx(0, -3);
        fx.script.summaries = {summaryWith("ready")};
        fx.script.progresses = {progressOf("queued", 0, 1)};
        fx.coordinator->begin(1);
        fx.step();
        QCOMPARE(fx.script.progressReads, 1);
        QCOMPARE(fx.coordinator->phaseValue(), Phase::failed());
    }
};

PELLORA_TEST_GUILESS_MAIN(TestResumeScoringCoordinator)
#include "tst_resumescoringcoordinator.moc"
