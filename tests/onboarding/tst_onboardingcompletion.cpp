/*
 * Checks how AppState finishes onboarding: it writes a durable copy of the answers to the
 * defaults, uploads them, and either confirms the completion or keeps it pending for a later
 * retry. OnboardingFixture supplies the store, a fake server with prepared or held answers, a
 * manual clock and the recorded analytics events. A typical test starts the completion task,
 * steers the answer or the clock, waits for the result, and then compares memory, stored keys and
 * events. The result is true only when the server ends up holding the completion; false can still
 * mean that the user is onboarded locally.
 */
#include "harness/TestRegistry.h"
#include "onboarding/OnboardingFixture.h"

#include "core/UserDefaults.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

using Delays = QList<std::chrono::nanoseconds>;

namespace {

const QString started = QStringLiteral("onboarding_completion_server_sync_started");
const QString succeeded = QStringLiteral("onboarding_completion_server_sync_succeeded");
const QString failed = QStringLiteral("onboarding_completion_server_sync_failed");
const QString completed = QStringLiteral("onboarding_completed");

} // namespace

class TestOnboardingCompletion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void confirmedUploadCompletesAsSynced();
    void delayListsDecideAttempts_data();
    void delayListsDecideAttempts();
    void failedAttemptWaitsForItsDelay();
    void latestRequestIdOutlivesLaterAttempts();
    void attemptTimesOutAtItsLimit();
    void abandonedAttemptAbortsItsRequest_data();
    void abandonedAttemptAbortsItsRequest();
    void refusalsLeaveACompletionPending_data();
    void refusalsLeaveACompletionPending();
    void conflictGoesStraightToAcceptance_data();
    void conflictGoesStraightToAcceptance();
    void durableCopyIsOnDiskBeforeTheUpload();
    void processEndingMidUploadLeavesALoadableCompletion();
    void cancelledWizardCanAdoptTheDurableCopy();
    void signOutDuringUploadClearsTheDurableCopy();
    void resetDuringUploadDropsTheOutcome();
    void signedOutCompletionWritesNothing();
    void voiceCompletionIsSyncedWithoutUpload();
    void localCompletionRetriesAtOnce();
    void adoptingTheDurableCopy_data();
    void adoptingTheDurableCopy();
};

void TestOnboardingCompletion::initTestCase()
{
    // Keeps code that uses the standard defaults away from the user's real settings; the fixture's
    // own defaults are separate from these.
    UserDefaults::setStandard(UserDefaults::inMemory(this));
}

void TestOnboardingCompletion::confirmedUploadCompletesAsSynced()
{
    OnboardingFixture f;
    f.store->setCurrentAuthenticatedAccountId(42);
    f.replyAccepted("req-1");
    // Connected before the task starts, so that the count of one below covers the whole completion
    // and shows that the bridge is announced only once.
    QSignalSpy bridge(f.store.get(), &AppState::hasPendingOnboardingCompletionBridgeChanged);

    // The started task fills an optional when it ends. An empty value means still running, so the
    // tests first wait for has_value and only then read the result, hence the double dereference.
    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences(3)));
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, true);

    QCOMPARE(f.uploads(), 1);
    const RecordedRequest request = f.client.backend.lastRequest();
    QCOMPARE(request.headerText("X-Pellora-Onboarding-Session-Id"), f.store->onboardingSessionId());
    const QJsonObject body = request.jsonObject();
    // The revision given to wizardPreferences, 3, travels with the upload as the revision the
    // client expects the server to hold.
    QCOMPARE(body.value("expectedPreferenceRevision").toInteger(), 3);
    QCOMPARE(body.value("wantsStrategyOps").toBool(), true);
    QCOMPARE(body.value("wantsPartnerships").toBool(), false);

    QCOMPARE(f.store->isOnboarded(), std::optional(true));
    QVERIFY(f.store->hasPendingOnboardingCompletionBridge());
    QCOMPARE(bridge.count(), 1);
    QVERIFY(!f.store->hasPendingServerCompletion());
    QVERIFY(!f.store->nextPendingCompletionAttemptAt());
    // The stored preferences are the normalised ones; nothing is left pending on disk.
    QCOMPARE(f.store->preferences().wantsPartnerships, false);
    QCOMPARE(f.store->preferences().wantsPM, true);
    // The envelope exists only while the server is still owed the completion, whereas the
    // onboarded key stays behind for good.
    QVERIFY(!f.defaults->contains(AppStateKeys::pendingServerCompletionEnvelope()));
    QVERIFY(f.defaults->boolValue(AppStateKeys::isOnboarded()));

    const QVariantMap start = f.lastEvent(started);
    QCOMPARE(start.value("retry_budget").toInt(), 1);
    QCOMPARE(start.value("has_pending_server_completion").toBool(), false);
    QCOMPARE(start.value("step").toString(), "resume"); // the last step of the form flow
    const QVariantMap success = f.lastEvent(succeeded);
    QCOMPARE(success.value("request_id").toString(), "req-1");
    QCOMPARE(success.value("completion_attempts").toInt(), 1);
    QCOMPARE(success.value("failure_reason").toString(), "");
    QVERIFY(f.events(failed).isEmpty());
    const QVariantMap done2 = f.lastEvent(completed);
    QCOMPARE(done2.value("server_completion_synced").toBool(), true);
    QCOMPARE(done2.value("pending_server_completion").toBool(), false);
    QCOMPARE(done2.value("completion_request_id").toString(), "req-1");
    QCOMPARE(done2.value("job_modality").toString(), "all");
    QCOMPARE(done2.value("wanted_job_functions").toStringList(), QStringList({"operations", "product"}));
    QCOMPARE(done2.value("internship_levels").toStringList(), QStringList({"mba"}));
    QCOMPARE(done2.value("onboarding_session_id").toString(), f.store->onboardingSessionId());
}

void TestOnboardingCompletion::delayListsDecideAttempts_data()
{
    QTest::addColumn<Delays>("delays");
    QTest::addColumn<int>("budget");
    QTest::newRow("default: one attempt") << AppState::onboardingCompletionRetryDelays() << 1;
    // A caller without an opinion can pass an empty list and still gets one attempt; it doesn't
    // mean that no upload is made.
    QTest::newRow("empty list behaves as the default") << Delays() << 1;
    QTest::newRow("three attempts") << Delays{0ns, 0ns, 0ns} << 3;
}

void TestOnboardingCompletion::delayListsDecideAttempts()
{
    QFETCH(Delays, delays);
    QFETCH(int, budget);
    OnboardingFixture f;
    // Three failures are prepared whatever the budget is. If the store made an attempt too many it
    // would find an answer, and the upload count would show it.
    for (int i = 0; i < 3; ++i)
        f.reply(FakeReply::json(500, QJsonObject{{"success", false}}));

    // The zero waits let the attempts follow each other without the clock being moved.
    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences(), delays));
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, false);
    QCOMPARE(f.uploads(), budget);
    QCOMPARE(f.lastEvent(started).value("retry_budget").toInt(), budget);
    const QVariantMap failure = f.lastEvent(failed);
    QCOMPARE(failure.value("completion_attempts").toInt(), budget);
    QCOMPARE(failure.value("failure_reason").toString(), "transport_error");
}

void TestOnboardingCompletion::failedAttemptWaitsForItsDelay()
{
    OnboardingFixture f;
    f.reply(FakeReply::json(500, QJsonObject{{"success", false}}));
    f.reply(FakeReply::json(200, QJsonObject{{"success", false}, {"error", "nope"}}).withHeader("X-Request-Id", "r2"));

    // The first attempt starts at once and the second 2 s after the first has failed.
    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences(), Delays{0ns, 2s}));
    QTRY_COMPARE(*f.answeredUploads, 1);
    // The answer reaching the client comes after the server sent it: wait for the retry's sleep.
    QTRY_COMPARE(f.clock.pendingSleeps(), 1);
    QCOMPARE(f.uploads(), 1);
    // Stops 1 ms short of the delay: the second upload may not start before the full 2000 ms have
    // passed.
    f.clock.advance(1999ms);
    QCOMPARE(f.uploads(), 1);
    f.clock.advance(1ms);
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, false);
    QCOMPARE(f.uploads(), 2);

    const QVariantMap failure = f.lastEvent(failed);
    QCOMPARE(failure.value("completion_attempts").toInt(), 2);
    QCOMPARE(failure.value("failure_reason").toString(), "server_rejected");
    QCOMPARE(failure.value("request_id").toString(), "r2");
    // Latency is read from the manual clock and covers the whole run with its waits: 1999 ms and 1
    // ms make 2000, however long the test really takes.
    QCOMPARE(failure.value("completion_latency_ms").toInt(), 2000);
    // Completed locally, still owed to the server, first retry due 5 s later.
    QCOMPARE(f.store->isOnboarded(), std::optional(true));
    QVERIFY(f.store->hasPendingServerCompletion());
    // The clock has stood still since the failure, so the whole wait of 5 s is still ahead.
    QCOMPARE(f.store->secondsUntilPendingCompletionRetry(), 5.0);
    QVERIFY(f.defaults->contains(AppStateKeys::pendingServerCompletionEnvelope()));
    QCOMPARE(f.lastEvent(completed).value("server_completion_synced").toBool(), false);
    QCOMPARE(f.lastEvent(completed).value("pending_server_completion").toBool(), true);
    QCOMPARE(f.lastEvent(completed).value("completion_failure_reason").toString(), "server_rejected");
}

void TestOnboardingCompletion::latestRequestIdOutlivesLaterAttempts()
{
    OnboardingFixture f;
    // A refusal inside a 200 answer does hand over its request id, while the 500 that follows
    // doesn't, although its header is set as well.
    f.reply(FakeReply::json(200, QJsonObject{{"success", false}}).withHeader("X-Request-Id", "first"));
    f.reply(FakeReply::json(500, QJsonObject{{"success", false}}).withHeader("X-Request-Id", "second"));

    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences(), Delays{0ns, 0ns}));
    QTRY_VERIFY(done->has_value());
    const QVariantMap failure = f.lastEvent(failed);
    // The failed second attempt carried no request id of its own.
    QCOMPARE(failure.value("request_id").toString(), "first");
    // The reason comes from the last attempt and the id from the last one that had any, so the two
    // fields of one event can describe different attempts.
    QCOMPARE(failure.value("failure_reason").toString(), "transport_error");
}

void TestOnboardingCompletion::attemptTimesOutAtItsLimit()
{
    OnboardingFixture f;
    f.holdNextUpload();

    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences()));
    // The clock may move only once the upload is under way; the limit of 8 s then runs out with
    // the request open, at 7999 ms plus 1 ms.
    QVERIFY(f.waitForUploads(1));
    f.clock.advance(7999ms);
    QVERIFY(!done->has_value());
    f.clock.advance(1ms);
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, false);
    QCOMPARE(f.lastEvent(failed).value("failure_reason").toString(), "timeout");
    QCOMPARE(f.lastEvent(failed).value("completion_latency_ms").toInt(), 8000);
    QVERIFY(f.store->hasPendingServerCompletion());
    // No timer may be left behind, or a later advance of the clock would wake an attempt that has
    // already ended.
    QCOMPARE(f.clock.pendingSleeps(), 0);

    // Releasing the held answer after the limit changes nothing (the request was aborted).
    f.release();
    QTRY_COMPARE(*f.answeredUploads, 1);
    QVERIFY(f.store->hasPendingServerCompletion());
    QCOMPARE(f.events(succeeded).size(), 0);
}

void TestOnboardingCompletion::abandonedAttemptAbortsItsRequest_data()
{
    QTest::addColumn<bool>("byTimeLimit");
    QTest::addColumn<QString>("reason");
    QTest::newRow("time limit") << true << "timeout";
    QTest::newRow("cancelled wizard") << false << "cancelled";
}

// An attempt given up (at its time limit, or with the wizard) aborts its request: the
// server sees the connection closed, and a late answer has nowhere to go.
void TestOnboardingCompletion::abandonedAttemptAbortsItsRequest()
{
    QFETCH(bool, byTimeLimit);
    QFETCH(QString, reason);
    OnboardingFixture f;
    f.holdNextUpload();
    QSignalSpy closed(&f.client.backend, &FakeBackend::connectionClosed);
    // Passed to the task in place of the wizard's lifetime: cancelling it gives up the upload that
    // is running. The empty delay list beside it means the default single attempt.
    CancellationToken wizard;
    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences(), {}, wizard));
    QVERIFY(f.waitForUploads(1));
    // Both rows go to 1 ms before the limit and find the request still open and unanswered, so
    // whatever happens next is due to the time limit or the cancellation alone.
    f.clock.advance(7999ms);
    QCOMPARE(f.client.backend.openConnectionCount(), 1);
    QCOMPARE(*f.answeredUploads, 0);

    if (byTimeLimit)
        f.clock.advance(1ms);
    else
        wizard.cancel();
    // The abort answers the upload at once, before the server could.
    QCOMPARE(*f.answeredUploads, 1);
    // The closing has to travel to the server through the event loop and is waited for, unlike the
    // client's side of the abort, which is checked directly above.
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(f.client.backend.openConnectionCount(), 0);
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, false);
    QCOMPARE(f.lastEvent(failed).value("failure_reason").toString(), reason);
    QCOMPARE(f.clock.pendingSleeps(), 0);

    f.release();
    QCOMPARE(f.uploads(), 1);
    QCOMPARE(f.events(succeeded).size(), 0);
}

void TestOnboardingCompletion::refusalsLeaveACompletionPending_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    // The server's own "no" in a valid answer is told apart from a failed request. Both 500 and
    // 403 count as transport errors; only 409 is handled differently, as the conflict test shows.
    QTest::newRow("success false") << 200 << "server_rejected";
    QTest::newRow("server error") << 500 << "transport_error";
    QTest::newRow("forbidden") << 403 << "transport_error";
}

void TestOnboardingCompletion::refusalsLeaveACompletionPending()
{
    QFETCH(int, status);
    QFETCH(QString, reason);
    OnboardingFixture f;
    f.reply(FakeReply::json(status, QJsonObject{{"success", false}}));

    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences()));
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, false);
    QCOMPARE(f.lastEvent(failed).value("failure_reason").toString(), reason);
    QVERIFY(f.store->hasPendingServerCompletion());
    // What is owed to the server is exactly what the user now sees locally, so the later retry
    // sends the current answers.
    QCOMPARE(*f.store->pendingServerCompletionPreferences(), f.store->preferences());
    QVERIFY(f.store->hasPendingOnboardingCompletionBridge());
    // No retry starts by itself: the shell asks when it is due.
    QVERIFY(!f.store->hasPreferencesSyncTask());
    QCOMPARE(f.uploads(), 1);
}

void TestOnboardingCompletion::conflictGoesStraightToAcceptance_data()
{
    QTest::addColumn<bool>("revalidated");
    QTest::addColumn<bool>("expected");
    QTest::newRow("server holds the completion") << true << true;
    QTest::newRow("account cannot be re-read") << false << false;
}

void TestOnboardingCompletion::conflictGoesStraightToAcceptance()
{
    QFETCH(bool, revalidated);
    QFETCH(bool, expected);
    // Declared before the fixture, because the callback handed to the fixture holds a reference to
    // this counter and must not outlive it.
    int rereads = 0;
    OnboardingFixture f([&rereads, revalidated] {
        ++rereads;
        return answer(revalidated);
    });
    // A 409 means the server's preferences have moved on. Instead of repeating the completion, the
    // store re-reads the account once and then saves a rebased copy of the answers.
    f.reply(FakeReply::json(409, QJsonObject{{"success", false}, {"error", "preference_revision_conflict"}}));
    // The rebased copy goes through the preference queue's save, which answers with the
    // server's copy under the next revision.
    JobPreferences saved = DiscoveryPreferenceSync::normalizedJobPreferences(wizardPreferences());
    saved.discoveryPreferenceRevision = 1;
    // Prepared for both rows, but used only when the re-read succeeds; otherwise the upload count
    // stays at one.
    f.replySaved(saved);

    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences()));
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, expected);
    QCOMPARE(rereads, 1);
    // The failed event is sent in both rows, since the upload itself did fail. The acceptance that
    // may follow is reported as an event of its own.
    QCOMPARE(f.lastEvent(failed).value("failure_reason").toString(), "conflict");
    QCOMPARE(f.store->isOnboarded(), std::optional(true));
    QCOMPARE(f.store->hasPendingServerCompletion(), !expected);
    QVERIFY(!f.store->pendingCompletionConflictSnapshot());
    if (expected) {
        QCOMPARE(f.uploads(), 2); // the conflict and the rebased copy, no second completion upload
        // Index 1 is the second upload, the rebased copy. It expects revision 0, and the saved
        // answer then brings both copies in the store to revision 1.
        QCOMPARE(f.uploadBody(1).value("expectedPreferenceRevision").toInteger(), 0);
        QCOMPARE(f.store->authoritativeDiscoveryPreferences().discoveryPreferenceRevision, 1);
        QCOMPARE(f.store->preferences().discoveryPreferenceRevision, 1);
        QCOMPARE(f.events("onboarding_completion_server_conflict_accepted").size(), 1);
    } else {
        QCOMPARE(f.uploads(), 1);
        QCOMPARE(f.store->pendingCompletionRetryFailureCount(), 1);
        // The failed re-read counts as a retry failure, which makes the next wait 10 s instead of
        // the 5 s that follow a plain failed upload.
        QCOMPARE(f.store->secondsUntilPendingCompletionRetry(), 10.0);
    }
}

void TestOnboardingCompletion::durableCopyIsOnDiskBeforeTheUpload()
{
    OnboardingFixture f;
    f.store->setCurrentAuthenticatedAccountId(42);
    f.holdNextUpload();

    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences(2)));
    QVERIFY(f.waitForUploads(1));
    // The held answer freezes the task in mid-upload, which makes it possible to decode what a
    // restart would find at this moment.
    const auto envelope = PendingServerCompletionEnvelope::decode(
        f.defaults->dataValue(AppStateKeys::pendingServerCompletionEnvelope()));
    QVERIFY(envelope);
    QCOMPARE(envelope->preferences, DiscoveryPreferenceSync::normalizedJobPreferences(wizardPreferences(2)));
    QCOMPARE(envelope->baseline, std::optional(JobPreferences())); // the server copy known so far
    // The account is stored with the answers, so that a later start can tell whose completion this
    // is.
    QCOMPARE(envelope->accountId, std::optional<qint64>(42));
    QVERIFY(f.defaults->boolValue(AppStateKeys::isOnboarded()));
    QVERIFY(f.defaults->boolValue(AppStateKeys::onboardingCompletionBridgePending()));
    // Memory waits for the answer.
    QCOMPARE(f.store->isOnboarded(), std::nullopt);
    QVERIFY(!f.store->hasPendingOnboardingCompletionBridge());
    QCOMPARE(f.store->pendingServerCompletionAccountId(), std::optional<qint64>(42));

    // Another save meanwhile keeps the durable copy.
    f.store->saveState();
    QVERIFY(f.defaults->contains(AppStateKeys::pendingServerCompletionEnvelope()));
    QVERIFY(f.defaults->boolValue(AppStateKeys::onboardingCompletionBridgePending()));

    f.release();
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, true);
    QVERIFY(!f.defaults->contains(AppStateKeys::pendingServerCompletionEnvelope()));
}

void TestOnboardingCompletion::processEndingMidUploadLeavesALoadableCompletion()
{
    OnboardingFixture f;
    f.store->setCurrentAuthenticatedAccountId(42);
    f.holdNextUpload();
    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences()));
    QVERIFY(f.waitForUploads(1));

    // The next start finds a completion whose owner must be proven.
    auto next = f.makeStore();
    QVERIFY(next->hasPendingServerCompletion());
    QCOMPARE(next->isOnboarded(), std::optional(true));
    QVERIFY(next->hasPendingOnboardingCompletionBridge());
    QCOMPARE(next->pendingServerCompletionAccountId(), std::optional<qint64>(42));
    // The stored account id alone isn't enough: the new store must first learn that the same
    // account is signed in.
    QVERIFY(next->pendingOwnerVerificationRequired());
    f.release();
    // The first task is still running and has to finish before the fixture it uses goes out of
    // scope.
    QTRY_VERIFY(done->has_value());
}

void TestOnboardingCompletion::cancelledWizardCanAdoptTheDurableCopy()
{
    OnboardingFixture f;
    f.holdNextUpload();
    CancellationToken wizard;
    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences(), {}, wizard));
    QVERIFY(f.waitForUploads(1));

    wizard.cancel();
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, false);
    QCOMPARE(f.lastEvent(failed).value("failure_reason").toString(), "cancelled");
    // Cancelling ends the task without completing anything in memory, but the copy written before
    // the upload stays on disk.
    QCOMPARE(f.store->isOnboarded(), std::nullopt);
    QVERIFY(f.events(completed).isEmpty());
    QVERIFY(f.defaults->contains(AppStateKeys::pendingServerCompletionEnvelope()));
    QCOMPARE(f.clock.pendingSleeps(), 0);

    // Turns the copy on disk into the state in memory: the user is onboarded, the stored answers
    // become the preferences, and the completion is pending with its first retry 5 s away.
    QVERIFY(f.store->activateDurableOnboardingCompletionFallbackIfAvailable());
    QCOMPARE(f.store->isOnboarded(), std::optional(true));
    QVERIFY(f.store->hasPendingOnboardingCompletionBridge());
    QCOMPARE(*f.store->pendingServerCompletionPreferences(),
             DiscoveryPreferenceSync::normalizedJobPreferences(wizardPreferences()));
    QCOMPARE(f.store->preferences(), *f.store->pendingServerCompletionPreferences());
    QCOMPARE(f.store->secondsUntilPendingCompletionRetry(), 5.0);
    QCOMPARE(f.uploads(), 1); // adopting starts no upload
    QVERIFY(f.events(completed).isEmpty());
}

void TestOnboardingCompletion::signOutDuringUploadClearsTheDurableCopy()
{
    OnboardingFixture f;
    f.holdNextUpload();
    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences()));
    QVERIFY(f.waitForUploads(1));

    // The sign-in ends while the answer is held. The same release lets
    // durableCopyIsOnDiskBeforeTheUpload succeed, so the false result here comes from the missing
    // sign-in, not from the server.
    f.signedIn = false;
    f.release();
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, false);
    QCOMPARE(f.store->isOnboarded(), std::nullopt);
    QVERIFY(!f.store->hasPendingServerCompletion());
    // The keys must be gone, not merely false, so that the next start finds no trace of a
    // completion by the account that left.
    QVERIFY(!f.defaults->contains(AppStateKeys::isOnboarded()));
    QVERIFY(!f.defaults->contains(AppStateKeys::onboardingCompletionBridgePending()));
    QVERIFY(!f.defaults->contains(AppStateKeys::pendingServerCompletionEnvelope()));
    QVERIFY(f.events(completed).isEmpty());
}

void TestOnboardingCompletion::resetDuringUploadDropsTheOutcome()
{
    OnboardingFixture f;
    f.holdNextUpload();
    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences()));
    QVERIFY(f.waitForUploads(1));

    // The reset comes while the task waits for its answer. When the answer arrives, the task must
    // not write its outcome over the cleared state, neither in memory nor on disk.
    f.store->reset();
    f.release();
    QTRY_VERIFY(done->has_value());
    QCOMPARE(**done, false);
    QVERIFY(!f.store->hasPendingServerCompletion());
    QCOMPARE(f.store->isOnboarded(), std::nullopt);
    QCOMPARE(f.store->preferences(), JobPreferences());
    QVERIFY(!f.defaults->contains(AppStateKeys::pendingServerCompletionEnvelope()));
    QVERIFY(!f.defaults->contains(AppStateKeys::isOnboarded()));
}

void TestOnboardingCompletion::signedOutCompletionWritesNothing()
{
    OnboardingFixture f;
    f.signedIn = false;
    QSignalSpy writes(f.defaults.get(), &UserDefaults::valueChanged);
    auto done = startTask(f.store->completeOnboardingAfterServerSync(wizardPreferences()));
    // Checked without waiting: the refusal comes before the task first suspends, so the result is
    // there as soon as startTask returns. Nothing has been written, sent or tracked by then.
    QVERIFY(done->has_value());
    QCOMPARE(**done, false);
    QCOMPARE(writes.count(), 0);
    QCOMPARE(f.uploads(), 0);
    QVERIFY(f.client.events.isEmpty());
    QCOMPARE(f.store->preferences(), JobPreferences());
}

void TestOnboardingCompletion::voiceCompletionIsSyncedWithoutUpload()
{
    OnboardingFixture f;
    f.store->completeOnboardingAfterVoice(wizardPreferences());
    QCOMPARE(f.uploads(), 0);
    QCOMPARE(f.store->isOnboarded(), std::optional(true));
    QVERIFY(f.store->hasPendingOnboardingCompletionBridge());
    QVERIFY(!f.store->hasPendingServerCompletion());
    const QVariantMap event = f.lastEvent(completed);
    // The voice path reports the completion as synced with zero attempts and an empty request id,
    // and leaves nothing pending.
    QCOMPARE(event.value("server_completion_synced").toBool(), true);
    QCOMPARE(event.value("completion_attempts").toInt(), 0);
    QCOMPARE(event.value("completion_request_id").toString(), "");
    QCOMPARE(event.value("completion_failure_reason").toString(), "");
}

void TestOnboardingCompletion::localCompletionRetriesAtOnce()
{
    OnboardingFixture f;
    // The answer is prepared before completeOnboarding, because that call starts its retry itself
    // and doesn't wait for the usual delay.
    f.replyAccepted("retry-1");
    f.store->setPreferences(wizardPreferences());
    f.store->completeOnboarding();
    // The completion event goes out while the upload is still owed; the later success is reported
    // by the separate retry event below.
    QCOMPARE(f.lastEvent(completed).value("pending_server_completion").toBool(), true);
    QVERIFY(f.store->hasPreferencesSyncTask());

    QTRY_VERIFY(!f.store->hasPendingServerCompletion());
    QCOMPARE(f.uploads(), 1);
    QCOMPARE(f.client.backend.lastRequest().headerText("X-Pellora-Onboarding-Session-Id"),
             f.store->onboardingSessionId());
    QCOMPARE(f.lastEvent("onboarding_completion_server_retry_succeeded").value("request_id").toString(), "retry-1");
    QVERIFY(!f.defaults->contains(AppStateKeys::pendingServerCompletionEnvelope()));
}

void TestOnboardingCompletion::adoptingTheDurableCopy_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QVariant>("bridgeKey");
    QTest::addColumn<QVariant>("onboardedKey");
    QTest::addColumn<bool>("envelope");
    QTest::addColumn<bool>("adopted");
    // Adopted and cleared are never both true. Both are false when the bridge isn't pending: the
    // stored keys are then no completion to adopt and are left as they are.
    QTest::addColumn<bool>("cleared");
    QTest::newRow("complete copy") << true << QVariant(true) << QVariant(true) << true << true << false;
    QTest::newRow("signed out") << false << QVariant(true) << QVariant(true) << true << false << true;
    QTest::newRow("bridge not pending") << true << QVariant(false) << QVariant(true) << true << false << false;
    QTest::newRow("bridge key absent") << true << QVariant() << QVariant(true) << true << false << false;
    // With the bridge pending, a copy that lacks one of its other parts, or has no signed-in user,
    // is removed as a whole. Half a completion isn't kept for later.
    QTest::newRow("not onboarded") << true << QVariant(true) << QVariant(false) << true << false << true;
    QTest::newRow("no envelope") << true << QVariant(true) << QVariant(true) << false << false << true;
}

void TestOnboardingCompletion::adoptingTheDurableCopy()
{
    QFETCH(bool, signedIn);
    QFETCH(QVariant, bridgeKey);
    QFETCH(QVariant, onboardedKey);
    QFETCH(bool, envelope);
    QFETCH(bool, adopted);
    QFETCH(bool, cleared);
    OnboardingFixture f;
    f.signedIn = signedIn;
    // The store was built with the fixture, before these keys are written, so it hasn't loaded
    // them. Whatever it knows afterwards must come from the call below.
    f.defaults->setValue(AppStateKeys::onboardingCompletionBridgePending(), bridgeKey);
    f.defaults->setValue(AppStateKeys::isOnboarded(), onboardedKey);
    if (envelope)
        f.storePendingEnvelope(wizardPreferences(), std::nullopt);

    QCOMPARE(f.store->activateDurableOnboardingCompletionFallbackIfAvailable(), adopted);
    QCOMPARE(f.store->isOnboarded() == std::optional(true), adopted);
    QCOMPARE(f.store->hasPendingServerCompletion(), adopted);
    QCOMPARE(!f.defaults->contains(AppStateKeys::isOnboarded()), cleared);
    // An invalid QVariant leaves the key absent from the start. In the row "bridge key absent"
    // nothing is cleared, yet the key is still missing, which the second half of the condition
    // allows for.
    QCOMPARE(!f.defaults->contains(AppStateKeys::onboardingCompletionBridgePending()), cleared || bridgeKey.isNull());
    // Without an envelope there was nothing to remove, so its absence would say nothing about
    // clearing.
    if (envelope)
        QCOMPARE(!f.defaults->contains(AppStateKeys::pendingServerCompletionEnvelope()), cleared);
    QCOMPARE(f.uploads(), 0);
}

PELLORA_TEST_GUILESS_MAIN(TestOnboardingCompletion)
#include "tst_onboardingcompletion.moc"
