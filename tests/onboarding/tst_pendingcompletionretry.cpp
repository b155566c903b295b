/*
 * Checks how a store retries an onboarding completion that the server has not accepted yet: when
 * the next try is due, what it uploads and what is left afterwards. A typical test seeds the
 * defaults with loadPending, queues backend answers on the fixture, runs a retry, then reads the
 * store, the uploads and the events. Answers are queued before the retry starts, in the order in
 * which the uploads use them up. Time comes from the fixture's manual clock, so deadlines compare
 * exactly. The interruption tests hold an upload open, change the store and only then release the
 * answer.
 */
#include "harness/TestRegistry.h"
#include "onboarding/OnboardingFixture.h"

#include "core/UserDefaults.h"

using namespace std::chrono_literals;

using OptId = std::optional<qint64>;

namespace {

// Keys for looking up recorded events. The outcomes are separate events, so a test can also show
// that another outcome was not reported.
const QString retrySucceeded = QStringLiteral("onboarding_completion_server_retry_succeeded");
const QString retryFailed = QStringLiteral("onboarding_completion_server_retry_failed");
const QString conflictAccepted = QStringLiteral("onboarding_completion_server_conflict_accepted");

QByteArray json(const JobPreferences &p)
{
    return QJsonDocument(p.toJson()).toJson(QJsonDocument::Compact);
}

// Runs the wizard's answers through the same normaliser the store's code offers. The tests compare
// whole objects, so a copy that skipped this step could differ although the answers are the same.
JobPreferences pendingCopy(qint64 revision)
{
    return DiscoveryPreferenceSync::normalizedJobPreferences(wizardPreferences(revision));
}

// A store that loads a completion a previous run left for `owner`, with `authoritative` as
// the saved preferences, and that has `signedIn` registered.
void loadPending(OnboardingFixture &f, const JobPreferences &pending, OptId owner, OptId signedIn,
                 std::optional<JobPreferences> baseline = std::nullopt,
                 std::optional<JobPreferences> authoritative = std::nullopt)
{
    // The defaults must be filled before makeStore runs, because the store loads from them. The
    // account is registered on the finished store, so it comes last.
    if (authoritative)
        f.defaults->setValue(AppStateKeys::preferences(), json(*authoritative));
    f.storePendingEnvelope(pending, owner, baseline);
    f.store = f.makeStore();
    f.store->setCurrentAuthenticatedAccountId(signedIn);
}

// Runs one retry to its end and returns whether it succeeded. It does not ask whether the retry is
// due, so a test can fail several times in a row without reaching the deadline.
bool retry(OnboardingFixture &f)
{
    auto done = startTask(f.store->retryPendingServerCompletion());
    // QVERIFY does not fit here: on failure it returns without a value, and this function returns
    // bool. qFatal ends the run, so a hung retry is not mistaken for a refused one.
    if (!QTest::qWaitFor([&] { return done->has_value(); }))
        qFatal("retry never finished");
    // The first star reaches the task's result slot, the second the optional inside it, which is
    // filled only once the wait above has succeeded.
    return **done;
}

// Counts from the manual clock's present time, so call it after the last clock change that the
// deadline should follow. 10.0 seconds become 10,000 ms.
QDateTime after(const OnboardingFixture &f, double seconds)
{
    return f.clock.now().addMSecs(qint64(seconds * 1000));
}

} // namespace

// Qt Test pairs a slot with its table through the `_data` suffix, so the two must be renamed
// together. Tests that need a store build their own fixture, so no pending completion carries over
// between them.
class TestPendingCompletionRetry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void delaySchedule_data();
    void delaySchedule();
    void loadedCompletionIsDueAtOnce();
    void failuresMoveTheDeadline_data();
    void failuresMoveTheDeadline();
    void existingDeadlineIsKept();
    void dueExactlyAtTheDeadline();
    void nothingPendingNeedsNoUpload();
    void acceptedUploadClearsThePendingCompletion();
    void failedRetriesAreReported_data();
    void failedRetriesAreReported();
    void concurrentCallersShareOneRetry();
    void callersOfARetryAreWokenWhenTheStoreGoes();
    void ownerCheckBeforeUpload_data();
    void ownerCheckBeforeUpload();
    void conflictIsAcceptedAfterRevalidation();
    void failedRereadRepairsThePendingCopy();
    void repairMerge_data();
    void repairMerge();
    void failedConflictFlushIsCounted();
    void editDuringRetryMakesItStale();
    void resetDuringRetryKeepsTheResetSchedule();
    void maintenanceStopsTheRetryInFlight();
};

void TestPendingCompletionRetry::initTestCase()
{
    // Qt Test calls this once before the first test, so code that falls back to the standard
    // defaults works in memory and leaves real settings alone.
    UserDefaults::setStandard(UserDefaults::inMemory(this));
}

// The delay starts at 5 seconds and doubles with each failure up to 300. Five failures give 5 * 32
// = 160; six would give 320, so the cap applies.
void TestPendingCompletionRetry::delaySchedule_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<double>("seconds");
    QTest::newRow("none") << 0 << 5.0;
    QTest::newRow("one") << 1 << 10.0;
    QTest::newRow("two") << 2 << 20.0;
    QTest::newRow("three") << 3 << 40.0;
    QTest::newRow("four") << 4 << 80.0;
    QTest::newRow("five") << 5 << 160.0;
    QTest::newRow("six reaches the cap") << 6 << 300.0;
    // Fifty doublings would come to about 5.6e15 seconds, so the cap has to hold for large counts
    // as well.
    QTest::newRow("far past the clamp") << 50 << 300.0;
    QTest::newRow("negative counts as none") << -3 << 5.0;
}

void TestPendingCompletionRetry::delaySchedule()
{
    QFETCH(int, failures);
    QFETCH(double, seconds);
    QCOMPARE(AppState::pendingCompletionRetryDelaySeconds(failures), seconds);
}

void TestPendingCompletionRetry::loadedCompletionIsDueAtOnce()
{
    OnboardingFixture f;
    loadPending(f, pendingCopy(1), 7, 7);
    QVERIFY(f.store->hasPendingServerCompletion());
    QVERIFY(!f.store->nextPendingCompletionAttemptAt());
    // With no deadline set, the seconds fall back to the delay for zero failures, while the due
    // check already says yes. A caller must not work out from the 5.0 that the retry has to wait.
    QCOMPARE(f.store->secondsUntilPendingCompletionRetry(), 5.0);
    QVERIFY(f.store->isPendingCompletionRetryDue());
}

void TestPendingCompletionRetry::failuresMoveTheDeadline_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<double>("wait");
    // The failure is counted before the delay is chosen, so the first one waits 10 seconds; the
    // 5-second step belongs to a count of zero.
    QTest::newRow("first failure") << 1 << 10.0;
    QTest::newRow("fifth failure") << 5 << 160.0;
    QTest::newRow("sixth failure") << 6 << 300.0;
    QTest::newRow("seventh failure") << 7 << 300.0;
}

void TestPendingCompletionRetry::failuresMoveTheDeadline()
{
    QFETCH(int, failures);
    QFETCH(double, wait);
    OnboardingFixture f;
    loadPending(f, pendingCopy(1), 7, 7);
    for (int i = 0; i < failures; ++i) {
        // Moving the clock between failures separates a deadline set by the latest failure from
        // one left by an earlier one.
        if (i > 0)
            f.clock.advance(1s);
        f.reply(FakeReply::json(502, QJsonObject{{"success", false}}));
        QVERIFY(!retry(f));
    }
    QCOMPARE(f.store->pendingCompletionRetryFailureCount(), failures);
    // After five failures the clock stands 4 seconds past the start, so the deadline lies 164
    // seconds past it, with 160 still to go.
    QCOMPARE(f.store->nextPendingCompletionAttemptAt(), std::optional(after(f, wait)));
    QCOMPARE(f.store->secondsUntilPendingCompletionRetry(), wait);
    QVERIFY(!f.store->isPendingCompletionRetryDue());
    QVERIFY(f.store->hasPendingServerCompletion());
}

void TestPendingCompletionRetry::existingDeadlineIsKept()
{
    OnboardingFixture f;
    loadPending(f, pendingCopy(1), 7, 7);
    f.reply(FakeReply::json(500, QJsonObject{{"success", false}}));
    QVERIFY(!retry(f));
    const QDateTime deadline = *f.store->nextPendingCompletionAttemptAt();

    // A later completion that stays pending does not push the retry back.
    f.clock.advance(3s);
    f.reply(FakeReply::json(500, QJsonObject{{"success", false}}));
    // This failure comes from a new completion and not from a retry. A failed retry does move the
    // deadline, as failuresMoveTheDeadline shows.
    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences(2)));
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, false);
    QCOMPARE(f.store->nextPendingCompletionAttemptAt(), std::optional(deadline));
    // The first failure set the deadline 10 seconds ahead and 3 have passed, so 7 remain. A
    // deadline set anew would leave at least 10.
    QCOMPARE(f.store->secondsUntilPendingCompletionRetry(), 7.0);
}

void TestPendingCompletionRetry::dueExactlyAtTheDeadline()
{
    OnboardingFixture f;
    loadPending(f, pendingCopy(1), 7, 7);
    f.reply(FakeReply::json(500, QJsonObject{{"success", false}}));
    QVERIFY(!retry(f));
    const QDateTime deadline = *f.store->nextPendingCompletionAttemptAt();
    // The deadline itself counts as due, one millisecond earlier does not. Passing the time in
    // tests this edge without moving the clock.
    QVERIFY(!f.store->isPendingCompletionRetryDue(deadline.addMSecs(-1)));
    QVERIFY(f.store->isPendingCompletionRetryDue(deadline));
    f.clock.advance(10s);
    QVERIFY(f.store->isPendingCompletionRetryDue());
    QCOMPARE(f.store->secondsUntilPendingCompletionRetry(), 0.0);
    f.clock.advance(5s);
    // The deadline is now 5 seconds past, and the result stays at 0 instead of becoming -5.
    QCOMPARE(f.store->secondsUntilPendingCompletionRetry(), 0.0);
}

void TestPendingCompletionRetry::nothingPendingNeedsNoUpload()
{
    OnboardingFixture f;
    // With nothing pending the retry returns true without an upload, so true means that nothing is
    // left to send, not that something was sent.
    QVERIFY(retry(f));
    QCOMPARE(f.uploads(), 0);
    QVERIFY(!f.store->isPendingCompletionRetryRunning());
}

void TestPendingCompletionRetry::acceptedUploadClearsThePendingCompletion()
{
    OnboardingFixture f;
    // A baseline is stored here so that the later check for its removal has something to prove.
    loadPending(f, pendingCopy(4), 7, 7, JobPreferences());
    f.reply(FakeReply::json(500, QJsonObject{{"success", false}}));
    QVERIFY(!retry(f));
    // The failure before this left a count of 1 and a deadline, so the checks below show that
    // success resets them.
    f.replyAccepted("r-ok");
    QVERIFY(retry(f));

    QCOMPARE(f.uploads(), 2);
    QCOMPARE(f.client.backend.lastRequest().headerText("X-Pellora-Onboarding-Session-Id"),
             f.store->onboardingSessionId());
    // Uploads are numbered from zero, so this is the second try. It names the pending copy's own
    // revision, 4, as the one expected on the server.
    QCOMPARE(f.uploadBody(1).value("expectedPreferenceRevision").toInteger(), 4);
    QVERIFY(!f.store->hasPendingServerCompletion());
    QVERIFY(!f.store->pendingServerCompletionBaseline());
    QCOMPARE(f.store->pendingServerCompletionAccountId(), OptId());
    QCOMPARE(f.store->pendingCompletionRetryFailureCount(), 0);
    QVERIFY(!f.store->nextPendingCompletionAttemptAt());
    // If the envelope stayed on disk, the next store would load the accepted completion and treat
    // it as pending again.
    QVERIFY(!f.defaults->contains(AppStateKeys::pendingServerCompletionEnvelope()));
    const QVariantMap event = f.lastEvent(retrySucceeded);
    QCOMPARE(event.value("request_id").toString(), "r-ok");
    QVERIFY(!event.contains("step")); // retry events carry no step
    QCOMPARE(event.value("onboarding_session_id").toString(), f.store->onboardingSessionId());
}

void TestPendingCompletionRetry::failedRetriesAreReported_data()
{
    QTest::addColumn<FakeReply>("answer");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QVariant>("requestId");
    // A refusal can arrive with status 200, so the success flag in the body counts as well as the
    // status. The two cases get different reasons.
    QTest::newRow("rejected")
        << FakeReply::json(200, QJsonObject{{"success", false}}).withHeader("X-Request-Id", "rej")
        << "server_rejected" << QVariant("rej");
    QTest::newRow("server error") << FakeReply::json(500, QJsonObject{{"success", false}}) << "transport_error"
                                  << QVariant();
}

void TestPendingCompletionRetry::failedRetriesAreReported()
{
    QFETCH(FakeReply, answer);
    QFETCH(QString, reason);
    QFETCH(QVariant, requestId);
    OnboardingFixture f;
    loadPending(f, pendingCopy(1), 7, 7);
    f.reply(answer);
    QVERIFY(!retry(f));
    QCOMPARE(f.store->pendingCompletionRetryFailureCount(), 1);
    QVERIFY(f.store->hasPendingServerCompletion());
    const QVariantMap event = f.lastEvent(retryFailed);
    QCOMPARE(event.value("failure_reason").toString(), reason);
    // Without the header the event yields an invalid QVariant, which the second row expects.
    // Comparing the variants keeps that apart from an empty string.
    QCOMPARE(event.value("request_id"), requestId);
    QVERIFY(!f.store->isPendingCompletionRetryRunning());
}

void TestPendingCompletionRetry::concurrentCallersShareOneRetry()
{
    OnboardingFixture f;
    loadPending(f, pendingCopy(1), 7, 7);
    f.holdNextUpload();
    auto first = startTask(f.store->retryPendingServerCompletion());
    // Waiting for the upload makes sure the first retry is in flight, so the second call has one
    // to join.
    QVERIFY(f.waitForUploads(1));
    auto second = startTask(f.store->retryPendingServerCompletion());
    QVERIFY(f.store->isPendingCompletionRetryRunning());

    f.release();
    QTRY_VERIFY(first->has_value() && second->has_value());
    QCOMPARE(**first, true);
    QCOMPARE(**second, true);
    // Both callers get the result of a single upload, and success is reported once, not once per
    // caller.
    QCOMPARE(f.uploads(), 1);
    QCOMPARE(f.events(retrySucceeded).size(), 1);
    QVERIFY(!f.store->isPendingCompletionRetryRunning());
}

// The store leaves (sign-out, quit) while the upload is out: every caller that joined the
// retry is told "not accepted" instead of waiting for ever on a store that is gone.
void TestPendingCompletionRetry::callersOfARetryAreWokenWhenTheStoreGoes()
{
    OnboardingFixture f;
    loadPending(f, pendingCopy(1), 7, 7);
    f.holdNextUpload();
    auto first = startTask(f.store->retryPendingServerCompletion());
    QVERIFY(f.waitForUploads(1));
    auto second = startTask(f.store->retryPendingServerCompletion());
    // The dot destroys the store; resetDuringRetryKeepsTheResetSchedule uses the arrow and resets
    // a store that lives on. The answer is released afterwards, so it arrives when no store is
    // left to take it.
    f.store.reset();
    f.release();
    QTRY_VERIFY(first->has_value() && second->has_value());
    QCOMPARE(**first, false);
    QCOMPARE(**second, false);
}

// The owner saved with the completion is checked against the signed-in account before anything is
// sent. Equal ids upload. A known owner with nobody signed in keeps the completion and counts one
// failure. Another account, or a completion without an owner, leads to a discard with the count at
// 0.
void TestPendingCompletionRetry::ownerCheckBeforeUpload_data()
{
    QTest::addColumn<OptId>("owner");
    QTest::addColumn<OptId>("signedIn");
    QTest::addColumn<bool>("uploaded");
    QTest::addColumn<bool>("discarded");
    QTest::addColumn<int>("failures");
    QTest::newRow("owner signed in") << OptId(7) << OptId(7) << true << false << 0;
    QTest::newRow("nobody signed in yet: wait") << OptId(7) << OptId() << false << false << 1;
    QTest::newRow("another account") << OptId(7) << OptId(8) << false << true << 0;
    QTest::newRow("loaded without owner") << OptId() << OptId(8) << false << true << 0;
}

void TestPendingCompletionRetry::ownerCheckBeforeUpload()
{
    QFETCH(OptId, owner);
    QFETCH(OptId, signedIn);
    QFETCH(bool, uploaded);
    QFETCH(bool, discarded);
    QFETCH(int, failures);
    OnboardingFixture f;
    // Saved preferences are seeded too, so that the discard checks have data to find if any were
    // left behind.
    loadPending(f, pendingCopy(1), owner, signedIn, std::nullopt, pendingCopy(1));
    f.replyAccepted();

    QCOMPARE(retry(f), uploaded);
    QCOMPARE(f.uploads(), uploaded ? 1 : 0);
    QCOMPARE(f.store->pendingCompletionRetryFailureCount(), failures);
    if (discarded) {
        // Nothing of the other account survives, in memory or on disk.
        QVERIFY(!f.store->hasPendingServerCompletion());
        QCOMPARE(f.store->preferences(), JobPreferences());
        QCOMPARE(f.store->isOnboarded(), std::nullopt);
        QVERIFY(!f.defaults->contains(AppStateKeys::preferences()));
        QVERIFY(!f.defaults->contains(AppStateKeys::pendingServerCompletionEnvelope()));
        QVERIFY(!f.defaults->contains(AppStateKeys::isOnboarded()));
    }
    // Neither waiting nor discarding reaches the server, so no failure event is sent, even in the
    // row that counts a failure.
    if (!uploaded)
        QVERIFY(f.events(retryFailed).isEmpty());
}

void TestPendingCompletionRetry::conflictIsAcceptedAfterRevalidation()
{
    int rereads = 0;
    // Answers the re-read that follows a conflict. It reports success and counts its calls, so the
    // test can show that one conflict causes one re-read.
    OnboardingFixture f([&rereads] {
        ++rereads;
        return answer(true);
    });
    loadPending(f, pendingCopy(4), 7, 7, JobPreferences(), pendingCopy(4));
    // A single retry uses up both answers: the 409 leads to the re-read, and the second upload
    // then gets the saved copy at revision 5.
    f.reply(FakeReply::json(409, QJsonObject{{"success", false}, {"error", "preference_revision_conflict"}}));
    f.replySaved(pendingCopy(5));

    QVERIFY(retry(f));
    QCOMPARE(rereads, 1);
    QCOMPARE(f.uploads(), 2);
    // Same revision as the server copy: the pending copy goes out unchanged.
    QCOMPARE(f.uploadBody(1), f.uploadBody(0));
    // The save's answer is the new server copy.
    QCOMPARE(f.store->authoritativeDiscoveryPreferences().discoveryPreferenceRevision, 5);
    QCOMPARE(f.store->preferences(), pendingCopy(5));
    QVERIFY(!f.store->hasPendingServerCompletion());
    QVERIFY(!f.store->pendingCompletionConflictSnapshot());
    QCOMPARE(f.store->pendingCompletionRetryFailureCount(), 0);
    QCOMPARE(f.lastEvent(conflictAccepted).value("failure_reason").toString(), "conflict_server_version_accepted");
    QVERIFY(f.events(retryFailed).isEmpty());
}

void TestPendingCompletionRetry::failedRereadRepairsThePendingCopy()
{
    // The re-read fails here, so the retry cannot go on to acceptance. It repairs the pending copy
    // from the saved server preferences instead.
    OnboardingFixture f([] { return answer(false); });
    JobPreferences server;
    server.notificationFrequency = QStringLiteral("daily");
    server.discoveryPreferenceRevision = 5;
    JobPreferences pending = JobPreferences();
    pending.needsSponsorship = true; // the user's own change since the baseline
    pending.discoveryPreferenceRevision = 2;
    JobPreferences baseline;
    baseline.discoveryPreferenceRevision = 2;
    loadPending(f, pending, 7, 7, baseline, server);
    f.reply(FakeReply::json(409, QJsonObject{{"success", false}}));

    QVERIFY(!retry(f));
    const JobPreferences repaired = *f.store->pendingServerCompletionPreferences();
    // This is a three-way merge. needsSponsorship differs from the baseline, so the user's value
    // stays; notificationFrequency does not, so the server's "daily" wins; the revision rises from
    // 2 to 5.
    QCOMPARE(repaired.needsSponsorship, true);
    QCOMPARE(repaired.notificationFrequency, QStringLiteral("daily"));
    QCOMPARE(repaired.discoveryPreferenceRevision, 5);
    QCOMPARE(f.store->preferences(), repaired);
    // The server copy becomes the new baseline. With the old one, a later merge would take "daily"
    // for a change made by the user.
    QCOMPARE(f.store->pendingServerCompletionBaseline(), std::optional(server));
    QVERIFY(!f.store->pendingCompletionConflictSnapshot());
    QCOMPARE(f.store->pendingCompletionRetryFailureCount(), 1);
    QVERIFY(f.events(retryFailed).isEmpty()); // a failed re-read is counted silently

    // The next retry uploads the repaired copy instead of going back to acceptance.
    f.replyAccepted();
    QVERIFY(retry(f));
    QCOMPARE(f.uploads(), 2);
    QCOMPARE(f.uploadBody(1).value("expectedPreferenceRevision").toInteger(), 5);
    QCOMPARE(f.uploadBody(1).value("notificationFrequency").toString(), "daily");
}

void TestPendingCompletionRetry::repairMerge_data()
{
    QTest::addColumn<qint64>("pendingRevision");
    QTest::addColumn<bool>("withBaseline");
    QTest::addColumn<QString>("frequency");
    QTest::newRow("same revision: unchanged") << qint64(5) << true << "realtime";
    // Without a baseline the user's changes cannot be told from old values, so the pending
    // "realtime" stays and only the revision rises from 3 to 5.
    QTest::newRow("older revision, no baseline: only the revision") << qint64(3) << false << "realtime";
    QTest::newRow("older revision with baseline: rebased") << qint64(3) << true << "weekly";
}

void TestPendingCompletionRetry::repairMerge()
{
    QFETCH(qint64, pendingRevision);
    QFETCH(bool, withBaseline);
    QFETCH(QString, frequency);
    OnboardingFixture f([] { return answer(false); });
    // The server changed only the alert frequency.
    JobPreferences server = pendingCopy(5);
    server.notificationFrequency = QStringLiteral("weekly");
    JobPreferences pending = pendingCopy(pendingRevision);
    // A baseline equal to the pending copy means that the user changed nothing, so the rebased row
    // takes the server's "weekly".
    JobPreferences baseline = pending;
    loadPending(f, pending, 7, 7, withBaseline ? std::optional(baseline) : std::nullopt, server);
    f.reply(FakeReply::json(409, QJsonObject{{"success", false}}));

    QVERIFY(!retry(f));
    JobPreferences expected = pending;
    expected.discoveryPreferenceRevision = 5;
    expected.notificationFrequency = frequency;
    QCOMPARE(*f.store->pendingServerCompletionPreferences(), expected);
}

void TestPendingCompletionRetry::failedConflictFlushIsCounted()
{
    OnboardingFixture f([] { return answer(true); });
    loadPending(f, pendingCopy(4), 7, 7, JobPreferences(), pendingCopy(4));
    f.reply(FakeReply::json(409, QJsonObject{{"success", false}}));
    // This answers the second upload, sent after the successful re-read. Two uploads fail, but
    // they belong to one retry, so one failure is counted.
    f.reply(FakeReply::json(500, QJsonObject{{"success", false}}));

    QVERIFY(!retry(f));
    QCOMPARE(f.uploads(), 2);
    QCOMPARE(f.lastEvent(retryFailed).value("failure_reason").toString(), "conflict_rebase_upload_failed");
    QCOMPARE(f.store->pendingCompletionRetryFailureCount(), 1);
    QVERIFY(f.store->hasPendingServerCompletion());
    QVERIFY(f.events(conflictAccepted).isEmpty());

    // The same copy met the conflict, so the next retry goes straight to acceptance.
    f.replySaved(pendingCopy(5));
    QVERIFY(retry(f));
    // The count rises from 2 to 3, so acceptance took one upload and no further 409 was needed to
    // get there.
    QCOMPARE(f.uploads(), 3);
    QCOMPARE(f.uploadBody(2), f.uploadBody(0));
    QCOMPARE(f.events(conflictAccepted).size(), 1);
}

void TestPendingCompletionRetry::editDuringRetryMakesItStale()
{
    OnboardingFixture f;
    loadPending(f, pendingCopy(1), 7, 7);
    f.holdNextUpload();
    auto done = startTask(f.store->retryPendingServerCompletion());
    QVERIFY(f.waitForUploads(1));

    // The edit replaces the copy that is being uploaded. The answer then speaks for a copy that is
    // no longer pending, so it must neither clear the new one nor count as a failure.
    JobPreferences edited = pendingCopy(1);
    edited.needsSponsorship = false;
    f.store->setPendingServerCompletionPreferences(edited);
    f.release();
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, false);
    QCOMPARE(*f.store->pendingServerCompletionPreferences(), edited);
    QCOMPARE(f.store->pendingCompletionRetryFailureCount(), 0);
    QVERIFY(f.events(retrySucceeded).isEmpty());
    QVERIFY(f.events(retryFailed).isEmpty());
}

void TestPendingCompletionRetry::resetDuringRetryKeepsTheResetSchedule()
{
    OnboardingFixture f;
    loadPending(f, pendingCopy(1), 7, 7);
    // The held answer is a failure, so if the old retry still handled it after the reset, a count
    // of 1, a deadline and an event would show up.
    f.holdNextUpload(FakeReply::json(500, QJsonObject{{"success", false}}));
    auto done = startTask(f.store->retryPendingServerCompletion());
    QVERIFY(f.waitForUploads(1));

    f.store->reset();
    // The reset ends the retry at once, before its answer is in.
    QVERIFY(!f.store->isPendingCompletionRetryRunning());
    f.release();
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, false);
    QCOMPARE(f.store->pendingCompletionRetryFailureCount(), 0);
    QVERIFY(!f.store->nextPendingCompletionAttemptAt());
    QVERIFY(!f.store->hasPendingServerCompletion());
    QVERIFY(f.events(retryFailed).isEmpty());
}

void TestPendingCompletionRetry::maintenanceStopsTheRetryInFlight()
{
    OnboardingFixture f;
    loadPending(f, pendingCopy(1), 7, 7);
    f.holdNextUpload();
    auto done = startTask(f.store->retryPendingServerCompletion());
    QVERIFY(f.waitForUploads(1));

    // Maintenance also ends the retry at once, but unlike a reset it keeps the completion. The
    // interruption is not counted as a failure, so it does not lengthen the next delay.
    f.store->enterMaintenance(MaintenanceNotice{"maintenance_mode", "Down", "Back soon", std::nullopt},
                              QDateTime::currentDateTimeUtc());
    QVERIFY(!f.store->isPendingCompletionRetryRunning());
    f.release();
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, false);
    QVERIFY(f.store->hasPendingServerCompletion());
    QCOMPARE(f.store->pendingCompletionRetryFailureCount(), 0);

    // A later call starts a retry of its own.
    f.replyAccepted();
    QVERIFY(retry(f));
    // One upload was interrupted and one was accepted, which shows that the second call did not
    // join the stopped retry.
    QCOMPARE(f.uploads(), 2);
}

// A Q_OBJECT class declared in a .cpp needs its moc output included below the class, or the build
// fails at link time.
PELLORA_TEST_GUILESS_MAIN(TestPendingCompletionRetry)
#include "tst_pendingcompletionretry.moc"
