/*
 * Follows a load from the request to the face the screen shows: what is there while the server is
 * asked, what the answer replaces, and what stays when it fails or comes too late. `x.load()` runs
 * a load to its end, while a `Pending` keeps one open so that a test can look at the model midway
 * and then wait with `result()`. Replies held behind gates fix the order of events. A changed
 * title tells a fresh answer from a cached one.
 */
#include "harness/TestRegistry.h"
#include "JobDetailFixture.h"

#include "jobs/JobEndpoints.h"

// Loading the shown job: cached content first from either cache level, then always the
// server; failures that keep or clear the content; superseded loads.
class tst_jobdetailloading : public QObject
{
    Q_OBJECT

private slots:
    void nothingCachedShowsTheLoadingFaceUntilTheServerAnswers()
    {
        JobDetailFixture x;
        x.f.backend.on("GET", x.detailPath(1),
                       FakeReply::json(200, detailReplyJson(detailJobJson(1))).heldUntil("detail"));
        Pending<void> load(x.model().load(1));
        // The face is checked once the request has reached the backend, so loading is seen with
        // the answer truly outstanding.
        QTRY_COMPARE(x.detailRequests(1), 1);
        QCOMPARE(x.screen->face(), QStringLiteral("loading"));
        QVERIFY(x.model().isLoading());
        // Neither cache has job 1 yet, so nothing could be shown early.
        QVERIFY(!x.model().didPresentCachedContentDuringLastLoad());
        x.f.backend.releaseGate("detail");
        load.result();
        QCOMPARE(x.screen->face(), QStringLiteral("job"));
        QCOMPARE(x.model().job()->title(), QStringLiteral("Role 1"));
        QCOMPARE(x.model().descriptionStateValue(), QStringLiteral("available"));
        QVERIFY(!x.model().isLoading());
    }

    void cachedContentShowsAtOnceAndTheServerIsStillAsked_data()
    {
        QTest::addColumn<bool>("ownCache");
        QTest::newRow("the view model's own cache") << true;
        QTest::newRow("the client's shared cache") << false;
    }

    void cachedContentShowsAtOnceAndTheServerIsStillAsked()
    {
        QFETCH(bool, ownCache);
        JobDetailFixture x;
        x.serveDetail(1);
        x.serveDetail(2);
        if (ownCache) {
            x.load(1);
            // Moving on to job 2 takes job 1 off the screen, so its quick return below comes from
            // a cache and not from content left in place.
            x.load(2);
        } else {
            // An earlier plain fetch (a prefetch, say) left job 1 in the client's cache.
            QVERIFY(await(JobEndpoints::getJob(*x.f.client, 1)).ok());
        }
        // The count is taken here so that the check below measures just the request of the second
        // load.
        const int before = x.detailRequests(1);
        x.f.backend.removeRoute("GET", x.detailPath(1));
        x.f.backend.on("GET", x.detailPath(1),
                       FakeReply::json(200, detailReplyJson(detailJobJson(1, {}, "Role 1 renamed"))).heldUntil("fresh"));
        Pending<void> load(x.model().load(1));
        // There is no wait before these checks: the cached job has to be in place as soon as the
        // load has been started.
        QCOMPARE(x.screen->face(), QStringLiteral("job"));
        QCOMPARE(x.model().job()->title(), QStringLiteral("Role 1"));
        QVERIFY(x.model().didPresentCachedContentDuringLastLoad());
        // Loading means having nothing to show. With cached content up, it stays false although a
        // request is running.
        QVERIFY(!x.model().isLoading());
        QTRY_COMPARE(x.detailRequests(1), before + 1);
        x.f.backend.releaseGate("fresh");
        load.result();
        QCOMPARE(x.model().job()->title(), QStringLiteral("Role 1 renamed"));
    }

    // A refresh the server never answers ends at one of the client's time limits (`limit`):
    // that is a failure likely to pass, like a 503, and keeps the job on screen.
    void aFailedRefreshKeepsOrClearsTheCachedContent_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("keepsContent");
        QTest::addColumn<QString>("message");
        const QJsonObject refused{{"success", false}};
        // An empty message goes with kept content: the user isn't told of a failure that is likely
        // to pass.
        QTest::newRow("503 passes") << FakeReply::json(503, refused) << QString() << true << QString();
        QTest::newRow("429 passes") << FakeReply::json(429, refused) << QString() << true << QString();
        QTest::newRow("no answer past the transfer time passes")
            << FakeReply::noResponse() << QStringLiteral("transfer") << true << QString();
        QTest::newRow("no answer past the whole-exchange time passes")
            << FakeReply::noResponse() << QStringLiteral("exchange") << true << QString();
        QTest::newRow("404 clears") << FakeReply::json(404, refused) << QString() << false
                                    << QStringLiteral("Failed to load job details");
        // A 200 reply with `success` false is treated like the 404, not like a passing failure.
        QTest::newRow("refused reply clears") << FakeReply::json(200, refused) << QString() << false
                                              << QStringLiteral("Failed to load job details");
    }

    void aFailedRefreshKeepsOrClearsTheCachedContent()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, limit);
        QFETCH(bool, keepsContent);
        QFETCH(QString, message);
        JobDetailFixture x;
        x.serveDetail(1);
        x.load(1);
        // The short limits are set after the first load, which therefore can't run into them and
        // does fill the cache.
        if (limit == u"transfer")
            x.f.limitTransferTime(50);
        else if (limit == u"exchange")
            x.f.limitExchangeTime(50);
        x.f.backend.removeRoute("GET", x.detailPath(1));
        x.f.backend.on("GET", x.detailPath(1), reply);
        x.load(1);
        // One request for each of the two loads: a passing failure isn't tried again within the
        // load.
        QCOMPARE(x.detailRequests(1), 2);
        QCOMPARE(x.model().hasJob(), keepsContent);
        QCOMPARE(x.model().errorMessageValue(), message);
        QCOMPARE(x.screen->face(), keepsContent ? QStringLiteral("job") : QStringLiteral("error"));
        // The cache entry shares the content's fate. If it outlived a 404, the next load would
        // bring the cleared job back.
        QCOMPARE(x.model().detailCacheHolds(1), keepsContent);
        QVERIFY(!x.model().isLoading());
        if (keepsContent)
            QCOMPARE(x.model().job()->title(), QStringLiteral("Role 1"));
        else
            QCOMPARE(x.model().descriptionStateValue(), QStringLiteral("failed"));
    }

    void anUndecodableJobSaysSo()
    {
        JobDetailFixture x;
        // The reply claims success but its job has no id, so the failure arises in decoding and
        // not in the server's answer.
        x.f.backend.on("GET", x.detailPath(1),
                       FakeReply::json(200, QJsonObject{{"success", true}, {"job", QJsonObject{{"title", "no id"}}}}));
        x.load(1);
        QCOMPARE(x.screen->face(), QStringLiteral("error"));
        QVERIFY(!x.model().errorMessageValue().isEmpty());
    }

    void aSupersededLoadChangesNothing()
    {
        JobDetailFixture x;
        x.f.backend.on("GET", x.detailPath(1),
                       FakeReply::json(200, detailReplyJson(detailJobJson(1))).heldUntil("first"));
        x.f.backend.on("GET", x.detailPath(2),
                       FakeReply::json(200, detailReplyJson(detailJobJson(2))).heldUntil("second"));
        Pending<void> first(x.model().load(1));
        Pending<void> second(x.model().load(2));
        // Both requests must be held before the first is let go, so that job 1's answer arrives
        // while job 2 is the one awaited.
        QTRY_COMPARE(x.f.backend.heldReplyCount(), 2);
        x.f.backend.releaseGate("first");
        first.result();
        QVERIFY(!x.model().hasJob());
        // The older load must not end the loading state, which now belongs to the newer one.
        QVERIFY(x.model().isLoading());
        x.f.backend.releaseGate("second");
        second.result();
        QCOMPARE(x.model().job()->id(), qint64(2));
        QVERIFY(!x.model().isLoading());
    }

    // The held reply carries no status, as it was before the tap. The result is a merge: title
    // from the server, status from the local change.
    void aStatusChangeDuringALoadKeepsTheLocalStatus()
    {
        JobDetailFixture x;
        x.serveDetail(1);
        x.load(1);
        x.f.backend.removeRoute("GET", x.detailPath(1));
        x.f.backend.on("GET", x.detailPath(1),
                       FakeReply::json(200, detailReplyJson(detailJobJson(1, {}, "Fresh"))).heldUntil("fresh"));
        Pending<void> load(x.model().load(1));
        // The change has to fall between the request and its answer, which the gate guarantees.
        x.model().handleLocalStatusChange(1, JobUserStatus::NotInterested);
        x.f.backend.releaseGate("fresh");
        load.result();
        QCOMPARE(x.model().job()->title(), QStringLiteral("Fresh"));
        QCOMPARE(x.model().job()->userStatus(), std::optional(JobUserStatus::NotInterested));
        // The client's shared cache ends up without job 1, so the reply's outdated status can't be
        // shown from there later.
        QVERIFY(!JobEndpoints::cachedJobDetail(*x.f.client, 1).has_value());
    }

    void theOwnCacheKeepsTheTwentyFourNewestEntries()
    {
        JobDetailFixture x;
        for (qint64 id = 1; id <= 25; ++id) {
            x.serveDetail(id);
            x.load(id);
            // A second between loads gives the entries distinct ages. After 25 jobs the oldest,
            // job 1, is dropped and jobs 2 to 25 make up the 24.
            x.clock.advance(std::chrono::seconds(1));
        }
        QCOMPARE(x.model().detailCacheSize(), JobDetailViewModel::detailCacheLimit);
        QVERIFY(!x.model().detailCacheHolds(1));
        QVERIFY(x.model().detailCacheHolds(2));
        QVERIFY(x.model().detailCacheHolds(25));
    }

    // A superseded load leaves the loading flag to its successor. A cancelled one with no
    // successor has to clear it itself, or the screen would stay on its loading face.
    void aCancelledLatestLoadStillEndsLoading()
    {
        JobDetailFixture x;
        x.f.backend.on("GET", x.detailPath(1),
                       FakeReply::json(200, detailReplyJson(detailJobJson(1))).heldUntil("detail"));
        CancellationToken token;
        Pending<void> load(x.model().load(1, token));
        QTRY_COMPARE(x.detailRequests(1), 1);
        token.cancel();
        // The answer is let through after the cancel, and the job in it still isn't shown.
        x.f.backend.releaseGate("detail");
        load.result();
        QVERIFY(!x.model().isLoading());
        QVERIFY(!x.model().hasJob());
    }
};

PELLORA_TEST_MAIN(tst_jobdetailloading)
#include "tst_jobdetailloading.moc"
