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
        JobDetailFixture f;
        f.client.backend.on("GET", detailPath(1),
                            FakeReply::json(200, detailReplyJson(detailJobJson(1))).heldUntil("detail"));
        Pending<void> load(f.model().load(1));
        QTRY_COMPARE(f.detailRequests(1), 1);
        QCOMPARE(f.screen->face(), QStringLiteral("loading"));
        QVERIFY(f.model().isLoading());
        QVERIFY(!f.model().didPresentCachedContentDuringLastLoad());
        f.client.backend.releaseGate("detail");
        load.result();
        QCOMPARE(f.screen->face(), QStringLiteral("job"));
        QCOMPARE(f.model().job()->title(), QStringLiteral("Role 1"));
        QCOMPARE(f.model().descriptionStateValue(), QStringLiteral("available"));
        QVERIFY(!f.model().isLoading());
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
        JobDetailFixture f;
        f.serveDetail(1);
        f.serveDetail(2);
        if (ownCache) {
            f.load(1);
            f.load(2);
        } else {
            // An earlier plain fetch (a prefetch, say) left job 1 in the client's cache.
            QVERIFY(await(JobEndpoints::getJob(*f.client.client, 1)).ok());
        }
        const int before = f.detailRequests(1);
        f.client.backend.removeRoute("GET", detailPath(1));
        f.client.backend.on("GET", detailPath(1),
                            FakeReply::json(200, detailReplyJson(detailJobJson(1, {}, "Role 1 renamed"))).heldUntil("fresh"));
        Pending<void> load(f.model().load(1));
        QCOMPARE(f.screen->face(), QStringLiteral("job"));
        QCOMPARE(f.model().job()->title(), QStringLiteral("Role 1"));
        QVERIFY(f.model().didPresentCachedContentDuringLastLoad());
        QVERIFY(!f.model().isLoading());
        QTRY_COMPARE(f.detailRequests(1), before + 1);
        f.client.backend.releaseGate("fresh");
        load.result();
        QCOMPARE(f.model().job()->title(), QStringLiteral("Role 1 renamed"));
    }

    void aFailedRefreshKeepsOrClearsTheCachedContent_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("keepsContent");
        QTest::addColumn<QString>("message");
        QTest::newRow("503 passes") << 503 << true << QString();
        QTest::newRow("429 passes") << 429 << true << QString();
        QTest::newRow("404 clears") << 404 << false << QStringLiteral("Failed to load job details");
        QTest::newRow("refused reply clears") << 200 << false << QStringLiteral("Failed to load job details");
    }

    void aFailedRefreshKeepsOrClearsTheCachedContent()
    {
        QFETCH(int, status);
        QFETCH(bool, keepsContent);
        QFETCH(QString, message);
        JobDetailFixture f;
        f.serveDetail(1);
        f.load(1);
        f.client.backend.removeRoute("GET", detailPath(1));
        f.client.backend.on("GET", detailPath(1), FakeReply::json(status, QJsonObject{{"success", false}}));
        f.load(1);
        QCOMPARE(f.model().hasJob(), keepsContent);
        QCOMPARE(f.model().errorMessageValue(), message);
        QCOMPARE(f.screen->face(), keepsContent ? QStringLiteral("job") : QStringLiteral("error"));
        QCOMPARE(f.model().detailCacheHolds(1), keepsContent);
        if (!keepsContent)
            QCOMPARE(f.model().descriptionStateValue(), QStringLiteral("failed"));
    }

    void anUndecodableJobSaysSo()
    {
        JobDetailFixture f;
        f.client.backend.on("GET", detailPath(1),
                            FakeReply::json(200, QJsonObject{{"success", true}, {"job", QJsonObject{{"title", "no id"}}}}));
        f.load(1);
        QCOMPARE(f.screen->face(), QStringLiteral("error"));
        QVERIFY(!f.model().errorMessageValue().isEmpty());
    }

    void aSupersededLoadChangesNothing()
    {
        JobDetailFixture f;
        f.client.backend.on("GET", detailPath(1),
                            FakeReply::json(200, detailReplyJson(detailJobJson(1))).heldUntil("first"));
        f.client.backend.on("GET", detailPath(2),
                            FakeReply::json(200, detailReplyJson(detailJobJson(2))).heldUntil("second"));
        Pending<void> first(f.model().load(1));
        Pending<void> second(f.model().load(2));
        QTRY_COMPARE(f.client.backend.heldReplyCount(), 2);
        f.client.backend.releaseGate("first");
        first.result();
        QVERIFY(!f.model().hasJob());
        QVERIFY(f.model().isLoading());
        f.client.backend.releaseGate("second");
        second.result();
        QCOMPARE(f.model().job()->id(), qint64(2));
        QVERIFY(!f.model().isLoading());
    }

    void aStatusChangeDuringALoadKeepsTheLocalStatus()
    {
        JobDetailFixture f;
        f.serveDetail(1);
        f.load(1);
        f.client.backend.removeRoute("GET", detailPath(1));
        f.client.backend.on("GET", detailPath(1),
                            FakeReply::json(200, detailReplyJson(detailJobJson(1, {}, "Fresh"))).heldUntil("fresh"));
        Pending<void> load(f.model().load(1));
        f.model().handleLocalStatusChange(1, JobUserStatus::NotInterested);
        f.client.backend.releaseGate("fresh");
        load.result();
        QCOMPARE(f.model().job()->title(), QStringLiteral("Fresh"));
        QCOMPARE(f.model().job()->userStatus(), std::optional(JobUserStatus::NotInterested));
        QVERIFY(!JobEndpoints::cachedJobDetail(*f.client.client, 1).has_value());
    }

    void theOwnCacheKeepsTheTwentyFourNewestEntries()
    {
        JobDetailFixture f;
        for (qint64 id = 1; id <= 25; ++id) {
            f.serveDetail(id);
            f.load(id);
            f.clock.advance(std::chrono::seconds(1));
        }
        QCOMPARE(f.model().detailCacheSize(), JobDetailViewModel::detailCacheLimit);
        QVERIFY(!f.model().detailCacheHolds(1));
        QVERIFY(f.model().detailCacheHolds(2));
        QVERIFY(f.model().detailCacheHolds(25));
    }

    void aCancelledLatestLoadStillEndsLoading()
    {
        JobDetailFixture f;
        f.client.backend.on("GET", detailPath(1),
                            FakeReply::json(200, detailReplyJson(detailJobJson(1))).heldUntil("detail"));
        CancellationToken token;
        Pending<void> load(f.model().load(1, token));
        QTRY_COMPARE(f.detailRequests(1), 1);
        token.cancel();
        f.client.backend.releaseGate("detail");
        load.result();
        QVERIFY(!f.model().isLoading());
        QVERIFY(!f.model().hasJob());
    }
};

PELLORA_TEST_MAIN(tst_jobdetailloading)
#include "tst_jobdetailloading.moc"
