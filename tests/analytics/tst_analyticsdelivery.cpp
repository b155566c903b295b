// What the analytics service posts, against the loopback fake backend: the build's key and
// host are injected here; nothing leaves without a build key or from a unit-test host; calls
// from other threads are handed to the main thread.

#include "harness/TestRegistry.h"
#include "analytics/AnalyticsFixture.h"

#include "analytics/AnalyticsTransport.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Each test gets a fixture of its own, built with the unit-test host flag off so that events can
// really be posted. Tests compare two ends of the path: what the service's hooks captured and what
// the backend received.
class TestAnalyticsDelivery : public QObject
{
    Q_OBJECT

    std::unique_ptr<AnalyticsFixture> f;

    // Lets queued hand-overs and flushes run; then the client must have nothing in hand.
    void settle()
    {
        // The second pass gives a turn to work that the first one queued. Neither waits for a
        // network reply, so this helper suits tests in which nothing should be posted.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(f->clientIsIdle());
    }

private slots:
    void init() { f = std::make_unique<AnalyticsFixture>(false); }
    void cleanup() { f.reset(); }

    // Before any account is identified, the two sign-in events are posted but `job_opened`,
    // tracked between them, is not. Both must come in the single request waited for, since the
    // names are compared without a further wait.
    void postsAnonymousEventsUnderTheRunIdentity()
    {
        f->configureBuild(QStringLiteral("phc_injected"));
        f->service->track(QStringLiteral("auth_sign_in_start"), {{"provider", "google"}});
        f->service->track(QStringLiteral("job_opened"));
        f->service->track(QStringLiteral("auth_sign_in_failed"), {{"reason", "canceled"}});
        QVERIFY(f->backend.waitForRequestCount(1));
        const RecordedRequest request = f->backend.lastRequest();
        QCOMPARE(request.path, "/batch");
        QVERIFY(request.headerText("content-type").startsWith(u"application/json"));
        QCOMPARE(AnalyticsFixture::bodyOf(request).value("api_key").toString(), "phc_injected");

        const QList<QJsonObject> events = f->postedEvents();
        QCOMPARE(f->postedNames(), (QStringList{"auth_sign_in_start", "auth_sign_in_failed"}));
        // Anchored at both ends and limited to upper-case hex digits, so an identifier written in
        // lower case fails.
        static const QRegularExpression anonymous(
            QStringLiteral("^mac-anon-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        const QString distinctId = events[0].value("distinct_id").toString();
        QVERIFY2(anonymous.match(distinctId).hasMatch(), qPrintable(distinctId));
        QCOMPARE(events[1].value("distinct_id").toString(), distinctId);
        const QJsonObject properties = events[0].value("properties").toObject();
        QCOMPARE(properties.value("provider").toString(), "google");
        QCOMPARE(properties.value("pre_auth").toBool(), true);
        // Compared as a JSON value because `toBool()` would also return false for a missing
        // property.
        QCOMPARE(properties.value("$process_person_profile"), QJsonValue(false));
        QCOMPARE(properties.value("$session_id").toString(),
                 f->capturedEvents[0].properties.value("$session_id").toString());
        QCOMPARE(properties.value("platform").toString(), "macos");
        // The client was given this same clock, so the timestamp can be matched to the millisecond
        // as long as the test does not advance it in between.
        QCOMPARE(events[0].value("timestamp").toString(), f->clock.now().toUTC().toString(Qt::ISODateWithMs));
    }

    void twoRunsShareNoAnonymousIdentity()
    {
        f->configureBuild();
        // Both services share one client and one set of defaults, so the ids can differ only if
        // each service brings its own.
        auto otherRun = f->makeService();
        f->service->track(QStringLiteral("app_launched"));
        otherRun->track(QStringLiteral("app_launched"));
        QTRY_COMPARE(f->postedEvents().size(), 2);
        const QList<QJsonObject> events = f->postedEvents();
        QVERIFY(events[0].value("distinct_id") != events[1].value("distinct_id"));
        const QJsonObject first = events[0].value("properties").toObject();
        const QJsonObject second = events[1].value("properties").toObject();
        QVERIFY(first.value("$session_id") != second.value("$session_id"));
        QVERIFY(first.value("$device_id") != second.value("$device_id"));
    }

    void identifiedAccountPostsUnderItsId()
    {
        f->configureBuild();
        // The account id is passed with a leading space and a trailing newline, and is expected on
        // every event as plain "42".
        f->service->identify(QStringLiteral(" 42\n"), {{"email", "ada@example.com"}});
        f->service->trackInboxReliabilityOutcome(InboxReliabilityOutcome::Failed, InboxReliabilitySurface::JobsRetry);
        // The test never tracks `app_launched`: identifying the account brings it about, directly
        // after `$identify`.
        QTRY_COMPARE(f->postedNames(), (QStringList{"$identify", "app_launched", "inbox_reliability_outcome"}));
        const QList<QJsonObject> events = f->postedEvents();
        for (const QJsonObject &event : events)
            QCOMPARE(event.value("distinct_id").toString(), "42");
        const QJsonObject identify = events[0].value("properties").toObject();
        const QJsonObject person = identify.value("$set").toObject();
        QCOMPARE(person.value("email").toString(), "ada@example.com");
        QCOMPARE(person.value("analytics_schema_version").toInt(), 2);
        QVERIFY(!identify.value("$anon_distinct_id").toString().isEmpty());
        QVERIFY(!events[1].value("properties").toObject().value("os_version").toString().isEmpty());
        const QJsonObject inbox = events[2].value("properties").toObject();
        QCOMPARE(inbox.value("outcome").toString(), "failed");
        QCOMPARE(inbox.value("surface").toString(), "jobs_retry");
        // Events tracked before an account is identified carry `pre_auth` as true; afterwards the
        // property is absent, not false.
        QVERIFY(!inbox.contains("pre_auth"));
    }

    // Qt Test pairs this with the test of the same name and runs that once per row, with `init`
    // and `cleanup` around each run.
    void nothingIsSentWithoutABuildKey_data()
    {
        QTest::addColumn<bool>("storedEarlier");
        QTest::newRow("nothing stored") << false;
        QTest::newRow("key and host stored by an earlier build") << true;
    }
    void nothingIsSentWithoutABuildKey()
    {
        QFETCH(bool, storedEarlier);
        // The host is the running backend, so an event sent by mistake would arrive there and be
        // counted.
        f->bundled = {QString(), f->backend.url().toString()};
        // The second row stores a key and host beforehand, to show that they do not stand in for
        // the build's own.
        if (storedEarlier)
            f->service->setAnalytics(QStringLiteral("phc_old"), f->backend.url().toString());
        f->service->track(QStringLiteral("app_launched"));
        f->service->identify(QStringLiteral("42"));
        f->service->track(QStringLiteral("job_opened"));
        f->service->trackFirstLaunchIfNeeded(f->flags.get(), false);
        settle();
        QVERIFY(!f->client->isSetUp());
        QVERIFY(!f->service->isConfigured());
        QCOMPARE(f->backend.requestCount(), 0);
        // The first-launch event waits for a build that can send it.
        QCOMPARE(f->flags->value(AnalyticsService::firstLaunchPendingKey()), QVariant(true));

        f->configureBuild();
        f->service->track(QStringLiteral("job_saved"));
        QVERIFY(f->backend.waitForRequestCount(1));
        // The events tracked before the key was given were dropped, not queued, so only the new
        // one arrives.
        QCOMPARE(f->postedNames(), QStringList{"job_saved"});
    }

    void aUnitTestHostSendsNothing()
    {
        f->configureBuild();
        // Set after the build is configured, so the host flag alone is what holds the events back.
        UITestMode::setUnitTestHost(true);
        f->service->track(QStringLiteral("auth_sign_in_start"));
        f->service->identify(QStringLiteral("42"), {{"email", "ada@example.com"}});
        f->service->track(QStringLiteral("job_opened"));
        f->service->setEnabled(true, true, f->flags.get());
        f->service->trackFirstLaunchIfNeeded(f->flags.get(), false);
        f->service->reset();
        settle();
        // The hooks still record while nothing is posted. `app_launched` comes from `identify`,
        // and `app_first_launch` from the first-launch call.
        QCOMPARE(f->capturedNames(),
                 (QStringList{"auth_sign_in_start", "app_launched", "job_opened", "app_first_launch"}));
        QVERIFY(!f->client->isSetUp());
        QCOMPARE(f->backend.requestCount(), 0);

        // The same service starts posting as soon as the flag is cleared, and none of the earlier
        // events follow.
        UITestMode::setUnitTestHost(false);
        f->service->track(QStringLiteral("auth_sign_in_failed"));
        QVERIFY(f->backend.waitForRequestCount(1));
        QCOMPARE(f->postedNames(), QStringList{"auth_sign_in_failed"});
    }

    void switchingOffDropsWhatWaits()
    {
        f->configureBuild();
        f->service->track(QStringLiteral("auth_sign_in_start"));
        // No event loop turn runs between tracking and switching off, so the first event is still
        // waiting and must be discarded. The second is tracked while analytics is off.
        f->service->setEnabled(false, false, f->flags.get());
        f->service->track(QStringLiteral("auth_sign_in_failed"));
        settle();
        QCOMPARE(f->backend.requestCount(), 0);

        f->service->setEnabled(true, false, f->flags.get());
        QVERIFY(f->backend.waitForRequestCount(1));
        // Switching on again reports `app_launched` by itself; neither sign-in event comes back.
        QCOMPARE(f->postedNames(), QStringList{"app_launched"});
    }

    void unexpandedBuildValuesLeaveStoredOnesInUse()
    {
        // Stored with surrounding whitespace, and expected in the request and from the getter as
        // "phc_stored".
        f->service->setAnalytics(QStringLiteral(" phc_stored \n"), f->backend.url().toString());
        // A key still in its `$(...)` form is a build variable that was never substituted. It must
        // not count as a key, so the stored one is used.
        f->bundled = {QStringLiteral("$(ANALYTICS_API_KEY)"), f->backend.url().toString()};
        f->service->track(QStringLiteral("app_launched"));
        QVERIFY(f->backend.waitForRequestCount(1));
        QCOMPARE(AnalyticsFixture::bodyOf(f->backend.lastRequest()).value("api_key").toString(), "phc_stored");
        QCOMPARE(f->service->analyticsApiKey(), "phc_stored");
    }

    void buildValuesWinOverStoredOnes()
    {
        // The stored host is not the backend, so a request arriving there already proves that the
        // build's host was chosen.
        f->service->setAnalytics(QStringLiteral("phc_stored"), QStringLiteral("https://old.example.com"));
        f->configureBuild(QStringLiteral(" phc_build "));
        f->service->track(QStringLiteral("app_launched"));
        QVERIFY(f->backend.waitForRequestCount(1));
        QCOMPARE(AnalyticsFixture::bodyOf(f->backend.lastRequest()).value("api_key").toString(), "phc_build");
        // The build's values are not just preferred for this run: they also overwrite the stored
        // ones, with the key trimmed.
        QCOMPARE(f->standard->value(AnalyticsService::apiKeyKey()).toString(), "phc_build");
        QCOMPARE(f->standard->value(AnalyticsService::hostKey()).toString(), f->backend.url().toString());
    }

    void settingUpRemovesTheLegacyKeys()
    {
        f->standard->setValue(AnalyticsService::legacyDistinctIdKey(), QStringLiteral("old"));
        f->standard->setValue(AnalyticsService::legacyInitializedKey(), true);
        f->service->track(QStringLiteral("app_launched"));
        // The two legacy keys go at different moments. The initialized flag is removed even
        // without a build key, while the old distinct id stays until a service with a key is set
        // up.
        QVERIFY(!f->standard->contains(AnalyticsService::legacyInitializedKey()));
        QVERIFY(f->standard->contains(AnalyticsService::legacyDistinctIdKey()));
        f->configureBuild();
        f->service->track(QStringLiteral("app_launched"));
        QVERIFY(!f->standard->contains(AnalyticsService::legacyDistinctIdKey()));
    }

    void resetBeforeSetUpFollowsTheSetUpOnce()
    {
        f->service->reset();
        f->service->reset();
        // Read after both resets, because they must not take effect on the client until it is set
        // up.
        const QString before = f->client->distinctId();
        f->configureBuild();
        f->service->track(QStringLiteral("app_launched"));
        const QString afterSetUp = f->client->distinctId();
        QVERIFY(afterSetUp != before);
        f->service->track(QStringLiteral("auth_sign_in_start"));
        // The second event leaves the id alone: two early resets lead to one change at set-up, not
        // to another on each later call.
        QCOMPARE(f->client->distinctId(), afterSetUp);
    }

    void aRefusedBatchDoesNotHoldUpTheNext()
    {
        f->configureBuild();
        // The queued reply serves one request; the next gets the 200 that the fixture registered.
        f->backend.enqueue(QStringLiteral("POST"), QStringLiteral("/batch"), FakeReply::json(500, QJsonObject{}));
        QSignalSpy finished(f->client.get(), &AnalyticsClient::batchFinished);
        f->service->track(QStringLiteral("auth_sign_in_start"));
        QVERIFY(finished.wait());
        // Argument 1 of `batchFinished` tells whether the batch was accepted.
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        f->service->track(QStringLiteral("auth_sign_in_failed"));
        QVERIFY(finished.wait());
        QCOMPARE(finished.at(1).at(1).toBool(), true);
        // The backend logs refused requests too, so each name appearing once shows that the
        // refused batch was not sent again.
        QCOMPARE(f->postedNames(), (QStringList{"auth_sign_in_start", "auth_sign_in_failed"}));
    }

    void eventsCapturedDuringAPostFollowInTheNextBatch()
    {
        f->configureBuild();
        // The reply is held until the gate is released, which keeps the first post on its way
        // while more events come in.
        f->backend.enqueue(QStringLiteral("POST"), QStringLiteral("/batch"),
                           FakeReply::json(200, QJsonObject{}).heldUntil(QStringLiteral("hold")));
        f->service->track(QStringLiteral("auth_sign_in_start"));
        QVERIFY(f->backend.waitForRequestCount(1));
        f->service->track(QStringLiteral("auth_sign_in_failed"));
        f->service->track(QStringLiteral("auth_invitation_required"));
        QCoreApplication::processEvents();
        // Both later events wait in the client, and no second request starts while the first is
        // unanswered.
        QCOMPARE(f->client->pendingEventCount(), 2);
        QCOMPARE(f->backend.requestCount(), 1);
        f->backend.releaseGate(QStringLiteral("hold"));
        QVERIFY(f->backend.waitForRequestCount(2));
        const QJsonArray second = AnalyticsFixture::bodyOf(f->backend.lastRequest()).value("batch").toArray();
        // The waiting events leave together in one batch, not as two requests.
        QCOMPARE(second.size(), 2);
    }

    void callsFromOtherThreadsRunOnTheMainThreadInOrder()
    {
        f->configureBuild();
        constexpr int count = 50;
        QThread *worker = QThread::create([this] {
            service()->identify(QStringLiteral("42"));
            for (int i = 0; i < count; ++i)
                service()->track(QStringLiteral("api_error"), {{"index", i}});
            service()->trackInboxReliabilityOutcome(InboxReliabilityOutcome::Succeeded, InboxReliabilitySurface::JobsReveal);
        });
        worker->start();
        for (int i = 0; i < count; ++i)
            f->service->track(QStringLiteral("auth_sign_in_start"), {{"index", i}});
        // Waiting blocks the main thread without running its event loop. The worker can finish in
        // time only if its calls are queued and return without waiting for the main thread.
        QVERIFY(worker->wait(10'000));
        delete worker;

        // Everything arrives, each hook call on the main thread.
        QTRY_COMPARE(f->capturedEvents.size(), 2 * count + 2);
        for (const auto &event : std::as_const(f->debugEvents))
            QCOMPARE(event.thread, QThread::currentThread());
        // With a count of 50, the hooks see 102 events: 100 tracked in the loops, `app_launched`
        // from `identify`, and the inbox outcome. The backend also gets `$identify`, which the
        // hooks do not report, making 103.
        QTRY_COMPARE(f->postedEvents().size(), 2 * count + 3);
        QVERIFY(f->service->isIdentified());

        // The worker's events keep their order.
        int next = 0;
        // The main thread's own events may fall anywhere between the worker's, so they are skipped
        // and only the worker's indexes are checked.
        for (const QJsonObject &event : f->postedEvents()) {
            if (event.value("event").toString() != u"api_error")
                continue;
            QCOMPARE(event.value("properties").toObject().value("index").toInt(), next++);
        }
        // Without this, the loop would also pass if it had met no worker event at all.
        QCOMPARE(next, count);
    }

    void aServiceFirstUsedOnAnotherThreadWorksOnTheMainThread()
    {
        f->configureBuild();
        std::unique_ptr<AnalyticsService> made;
        // `made` is captured by reference and written on the worker; the main thread reads it only
        // after `wait` has returned.
        QThread *worker = QThread::create([this, &made] {
            made = f->makeService();
            made->track(QStringLiteral("auth_sign_in_start"));
        });
        worker->start();
        QVERIFY(worker->wait(10'000));
        delete worker;
        // A QObject normally belongs to the thread that created it, so the service must have moved
        // itself to the main thread for its queued calls to run here.
        QCOMPARE(made->thread(), QThread::currentThread());
        QTRY_COMPARE(f->capturedEvents.size(), 1);
        QCOMPARE(f->capturedEvents[0].thread, QThread::currentThread());
        QVERIFY(f->backend.waitForRequestCount(1));
        QCOMPARE(f->postedNames(), QStringList{"auth_sign_in_start"});
    }

    void batchAddress_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("url");
        QTest::newRow("https") << "https://eu.example.com" << "https://eu.example.com/batch";
        // The path is kept and its trailing slash is not doubled: "/ingest/" becomes
        // "/ingest/batch".
        QTest::newRow("https with a path") << "https://example.com/ingest/" << "https://example.com/ingest/batch";
        // Plain http is accepted for a loopback address, port included, but not for the host in
        // the next row.
        QTest::newRow("http on loopback") << "http://127.0.0.1:8123" << "http://127.0.0.1:8123/batch";
        QTest::newRow("plain http elsewhere") << "http://example.com" << "";
        QTest::newRow("user info") << "https://user:pw@example.com" << "";
        QTest::newRow("other scheme") << "ftp://example.com" << "";
        QTest::newRow("no host") << "https://" << "";
        QTest::newRow("query") << "https://example.com?x=1" << "";
        QTest::newRow("not a URL") << "example.com" << "";
    }
    void batchAddress()
    {
        // The address is worked out by a static function, so this test sends nothing and needs no
        // configured build.
        QFETCH(QString, host);
        QFETCH(QString, url);
        QCOMPARE(AnalyticsTransport::batchUrl(QUrl(host)).toString(), url);
    }

private:
    // Lets the worker lambda, which captures only `this`, reach the current fixture's service.
    AnalyticsService *service() const { return f->service.get(); }
};

PELLORA_TEST_GUILESS_MAIN(TestAnalyticsDelivery)
#include "tst_analyticsdelivery.moc"
