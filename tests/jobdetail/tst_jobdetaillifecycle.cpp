/*
 * Drives a job detail screen against a fake backend and checks when the model asks for a job's
 * timeline and what it does with the answer. A test routes the detail and timeline replies, loads
 * a job, then polls the lifecycle state, because the timeline may still be on its way when the
 * load ends. Where a state in between matters, the reply waits behind a named gate. To change an
 * answer midway, a test removes the route before it adds the new one. Cache age comes from the
 * fixture's clock, which is moved by hand.
 */
#include "harness/TestRegistry.h"
#include "JobDetailFixture.h"

#include "tracker/JobLifecycleLoadState.h"

namespace {

// Routes and request counts share this path, so a count of 0 can't come from two spellings of it.
QString timelinePath(qint64 id)
{
    return QStringLiteral("/api/roleseek/tracker/jobs/%1/timeline").arg(id);
}

// With `success` false the body still carries a readable availability and timeline, so a refusal
// rests on that flag alone.
QJsonObject timelineJson(bool gone, bool success = true)
{
    QJsonObject availability{{"state", gone ? "no_longer_available" : "active"}};
    // An active listing leaves the key out rather than sending a null.
    if (gone)
        availability.insert("observed_at", "2026-12-05T15:07:00Z");
    return QJsonObject{{"success", success},
                       {"availability", availability},
                       {"display_timeline", QJsonArray{QJsonObject{{"kind", "saved"}, {"label", "Saved"},
                                                                   {"timestamp", "2026-12-02T09:00:00Z"}}}}};
}

} // namespace

// The lifecycle of a saved job: which statuses have one, the 300-second cache, one fetch at
// a time, answers that arrive too late, and the listing signal the header shows from it.
class tst_jobdetaillifecycle : public QObject
{
    Q_OBJECT

private slots:
    void onlySavedJobsFetchALifecycle_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("fetches");
        QTest::newRow("open") << QString() << false;
        QTest::newRow("not interested") << "not_interested" << false;
        QTest::newRow("check later") << "check_later" << true;
        QTest::newRow("applying") << "applying" << true;
        QTest::newRow("applied") << "applied_confirmed" << true;
    }

    // A request that isn't made gives nothing to wait for, so the rows without a fetch rely on the
    // second load to give a stray one time to arrive.
    void onlySavedJobsFetchALifecycle()
    {
        QFETCH(QString, status);
        QFETCH(bool, fetches);
        JobDetailFixture x;
        x.serveDetail(1, status);
        x.f.backend.on("GET", timelinePath(1), FakeReply::json(200, timelineJson(false)));
        x.load(1);
        if (fetches)
            QTRY_COMPARE(x.model().lifecycleState().phase(), JobLifecycleLoadState::Loaded);
        // Another round trip: a timeline request started with the first would be in by now.
        x.load(1);
        // The clock hasn't moved, so on the fetching rows the second load is answered from the
        // cache and the count stays at 1.
        QCOMPARE(x.f.backend.requestCount("GET", timelinePath(1)), fetches ? 1 : 0);
        QCOMPARE(x.model().lifecycleState().phase(), fetches ? JobLifecycleLoadState::Loaded : JobLifecycleLoadState::Idle);
    }

    void aFreshEntryAnswersAndAStaleOneRefetches_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<int>("requests");
        // The limit itself counts as stale: at 299 s the first request is still the only one, at
        // 300 s a second follows.
        QTest::newRow("299 s") << 299 << 1;
        QTest::newRow("300 s") << 300 << 2;
    }

    void aFreshEntryAnswersAndAStaleOneRefetches()
    {
        QFETCH(int, ageSeconds);
        QFETCH(int, requests);
        JobDetailFixture x;
        x.serveDetail(1, "check_later");
        x.serveDetail(2);
        x.f.backend.on("GET", timelinePath(1), FakeReply::json(200, timelineJson(false)));
        x.load(1);
        QTRY_COMPARE(x.model().lifecycleState().phase(), JobLifecycleLoadState::Loaded);
        // Job 2 has no status and resets the state to Idle, so what shows on the return to job 1
        // can't be left over from before.
        x.load(2);
        QCOMPARE(x.model().lifecycleState().phase(), JobLifecycleLoadState::Idle);
        x.clock.advance(std::chrono::seconds(ageSeconds));
        x.f.backend.removeRoute("GET", x.detailPath(1));
        // With the detail reply held, the lifecycle checked next must come from the cache.
        x.f.backend.on("GET", x.detailPath(1), FakeReply::json(200, detailReplyJson(detailJobJson(1, "check_later"))).heldUntil("detail"));
        Pending<void> load(x.model().load(1));
        // This holds on both rows: a stale entry is still shown while its replacement is fetched.
        QVERIFY(x.model().lifecycleState().lifecycle().has_value());
        x.f.backend.releaseGate("detail");
        load.result();
        QTRY_COMPARE(x.f.backend.requestCount("GET", timelinePath(1)), requests);
        QTRY_COMPARE(x.model().lifecycleState().phase(), JobLifecycleLoadState::Loaded);
    }

    // A cached lifecycle belongs to the status it was fetched under. Going from check later to
    // applied must not show the old one, even for the length of a request.
    void anEntryOfAnotherStatusIsDropped()
    {
        JobDetailFixture x;
        x.serveDetail(1, "check_later");
        x.f.backend.on("GET", timelinePath(1), FakeReply::json(200, timelineJson(false)));
        x.load(1);
        QTRY_COMPARE(x.model().lifecycleState().phase(), JobLifecycleLoadState::Loaded);
        x.f.backend.removeRoute("GET", timelinePath(1));
        x.f.backend.on("GET", timelinePath(1), FakeReply::json(200, timelineJson(false)).heldUntil("timeline"));
        x.model().handleConfirmedStatusChange(1, JobUserStatus::AppliedConfirmed);
        // The whole state is compared, not just the phase: loading with no lifecycle means the old
        // entry wasn't carried along.
        QCOMPARE(x.model().lifecycleState(), JobLifecycleLoadState::loading(std::nullopt));
        x.f.backend.releaseGate("timeline");
        QTRY_COMPARE(x.model().lifecycleState().phase(), JobLifecycleLoadState::Loaded);
    }

    void aRefusedCheckKeepsTheCachedLifecycle()
    {
        JobDetailFixture x;
        x.serveDetail(1, "check_later");
        x.f.backend.on("GET", timelinePath(1), FakeReply::json(200, timelineJson(true)));
        x.load(1);
        QTRY_COMPARE(x.model().lifecycleState().phase(), JobLifecycleLoadState::Loaded);
        x.f.backend.removeRoute("GET", timelinePath(1));
        x.f.backend.on("GET", timelinePath(1), FakeReply::json(200, timelineJson(true, false)));
        // This is the status the job already has, so the cached entry is kept, yet the check is
        // made again although no time has passed.
        x.model().handleConfirmedStatusChange(1, JobUserStatus::CheckLater);
        QTRY_COMPARE(x.model().lifecycleState().phase(), JobLifecycleLoadState::Failed);
        QVERIFY(x.model().lifecycleState().lifecycle().has_value());
        QVERIFY(x.model().lifecycleCacheHolds(1));
        // The gone notice stays on screen from the cached lifecycle.
        QCOMPARE(x.screen->unavailableSignal().value("kind").toString(), QStringLiteral("gone"));
    }

    void anAnswerForAJobLeftBehindIsDropped()
    {
        JobDetailFixture x;
        x.serveDetail(1, "check_later");
        x.serveDetail(2);
        x.f.backend.on("GET", timelinePath(1), FakeReply::json(200, timelineJson(true)).heldUntil("timeline"));
        x.load(1);
        // Job 1 may be left only once its request has reached the backend, or there would be no
        // late answer to drop.
        QTRY_COMPARE(x.f.backend.heldReplyCount("timeline"), 1);
        x.load(2);
        // The spy has to exist before the gate opens, or it could miss the reply.
        QSignalSpy finished(&x.f.backend, &FakeBackend::replyFinished);
        x.f.backend.releaseGate("timeline");
        QTRY_VERIFY(!finished.isEmpty());
        // One more round trip gives the client time to handle the late answer before the state is
        // read.
        x.load(2);
        QCOMPARE(x.model().lifecycleState().phase(), JobLifecycleLoadState::Idle);
        QVERIFY(!x.model().lifecycleCacheHolds(1));
    }

    void theListingSignalFollowsTheCheck_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("reply"); // 0 held, 1 gone, 2 live, 3 failed
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("unavailable");
        QTest::newRow("checking") << "check_later" << 0 << "checking" << false;
        QTest::newRow("gone") << "check_later" << 1 << "gone" << true;
        QTest::newRow("applied and gone") << "applied_confirmed" << 1 << "gone" << true;
        // The backend would say gone, but this status doesn't ask, so no signal appears.
        QTest::newRow("not interested never checks") << "not_interested" << 1 << QString() << false;
        QTest::newRow("live") << "check_later" << 2 << QString() << false;
        QTest::newRow("check failed") << "check_later" << 3 << "failed" << false;
    }

    void theListingSignalFollowsTheCheck()
    {
        QFETCH(QString, status);
        QFETCH(int, reply);
        QFETCH(QString, kind);
        QFETCH(bool, unavailable);
        JobDetailFixture x;
        x.serveDetail(1, status);
        // Codes 0 to 2 build a 200 reply, and just code 1 marks the listing gone.
        const FakeReply answer = reply == 3 ? FakeReply::json(500, QJsonObject{{"success", false}})
                                            : FakeReply::json(200, timelineJson(reply == 1));
        // This gate isn't opened in the test, which keeps the check under way while the signal is
        // read.
        x.f.backend.on("GET", timelinePath(1), reply == 0 ? answer.heldUntil("never") : answer);
        x.load(1);
        if (reply == 0)
            QTRY_COMPARE(x.f.backend.heldReplyCount("never"), 1);
        else if (status != "not_interested")
            QTRY_VERIFY(x.model().lifecycleState().phase() != JobLifecycleLoadState::Loading);
        // The signal is read once, after the wait that suits the row. Not interested has no check
        // to wait for.
        const QVariantMap signal = x.screen->unavailableSignal();
        QCOMPARE(signal.value("kind").toString(), kind);
        QCOMPARE(x.screen->isUnavailable(), unavailable);
        if (kind == "gone") {
            QCOMPARE(signal.value("statusText").toString(), QStringLiteral("No longer listed"));
            QVERIFY(signal.value("dateText").toString().startsWith("Last seen live "));
            QVERIFY(signal.value("detailText").toString().startsWith("Saved by Pellora while this listing was live."));
        }
        // A live listing gives no signal, but its timeline still fills the rows.
        if ((reply == 1 || reply == 2) && status != "not_interested")
            QVERIFY(!x.screen->timelineRows().isEmpty());
    }
};

PELLORA_TEST_MAIN(tst_jobdetaillifecycle)
#include "tst_jobdetaillifecycle.moc"
