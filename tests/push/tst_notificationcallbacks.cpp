/*
 * Drives NotificationCallbacks and NotificationTapHandling against a loopback backend, then
 * compares the receipts it recorded and the navigation staged in an AppState. Each test gets a
 * fresh fixture, store and callbacks object, wired with lambdas that read flags the test can flip
 * midway. Receipts travel asynchronously, so tests wait for recorded requests before comparing. To
 * show that something was not sent, they send one more receipt with the tracking id "sentinel" and
 * check that it stands alone or in its expected place.
 */
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include "state/AppState.h"
#include "push/NotificationCallbacks.h"
#include "push/NotificationTapHandling.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Used both to stub the reply and to filter the recorded requests, so the two cannot drift apart.
const QString kReceiptPath = QStringLiteral("/api/roleseek/notifications/receipt");

// Takes a raw pointer: the caller keeps ownership of the defaults and must keep them alive as long
// as the store.
std::unique_ptr<AppState> makeStore(UserDefaults *defaults)
{
    AppState::Dependencies dependencies;
    dependencies.userDefaults = defaults;
    dependencies.completionAuthValidator = [] { return false; };
    return std::make_unique<AppState>(std::move(dependencies));
}

// Reduces each recorded receipt to "eventType:trackingId", such as "opened:t1". A field that is
// missing or not a string becomes empty, so a receipt without an id would still show up, as
// "opened:".
QStringList receiptEvents(const FakeBackend &backend)
{
    QStringList events;
    for (const RecordedRequest &request : backend.requests(QStringLiteral("POST"), kReceiptPath))
        events.append(request.jsonObject().value(QStringLiteral("eventType")).toString() + QLatin1Char(':')
                      + request.jsonObject().value(QStringLiteral("trackingId")).toString());
    return events;
}

} // namespace

// What happens when a notification arrives in the foreground or is clicked: the delivery
// gate, the receipts sent to the loopback backend, and the destination a tap stages.
class TestNotificationCallbacks : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before every data row, so flags and
    // taps from one row cannot leak into the next.
    void init()
    {
        m_fixture = std::make_unique<ClientFixture>();
        // The default answer is success; a test that needs a failure replaces it by calling on()
        // again for the same path.
        m_fixture->backend.on(QStringLiteral("POST"), kReceiptPath, FakeReply::json(200, QJsonObject{{"success", true}}));
        // The old defaults can be replaced here because cleanup() has already destroyed the store
        // that pointed at them.
        m_defaults.reset(UserDefaults::inMemory());
        m_store = makeStore(m_defaults.get());
        m_authenticated = true;
        m_canPresent = true;
        m_taps.clear();
        NotificationCallbacks::Dependencies dependencies;
        dependencies.client = m_fixture->client.get();
        // Captures this rather than the value, so a flag changed after construction counts at the
        // next call.
        dependencies.isAuthenticated = [this] { return m_authenticated; };
        dependencies.canPresentNotifications = [this] { return m_canPresent; };
        // Only records the payload. What a tap does with it is tested separately, by calling
        // NotificationTapHandling directly in tapStagesDestination.
        dependencies.handleTap = [this](const QVariantMap &payload) { m_taps.append(payload); };
        m_callbacks = std::make_unique<NotificationCallbacks>(std::move(dependencies));
    }
    // The callbacks go first because they hold a raw pointer to the fixture's client.
    void cleanup()
    {
        m_callbacks.reset();
        m_store.reset();
        m_fixture.reset();
    }

    // Either flag being false is enough to refuse both the presentation and the tap.
    void gateDecidesPresentationAndTaps_data()
    {
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<bool>("canPresent");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("signed in, nothing pending") << true << true << true;
        QTest::newRow("signed out") << false << true << false;
        QTest::newRow("sign-out or ownership repair running") << true << false << false;
    }
    void gateDecidesPresentationAndTaps()
    {
        QFETCH(bool, authenticated);
        QFETCH(bool, canPresent);
        QFETCH(bool, accepted);
        m_authenticated = authenticated;
        m_canPresent = canPresent;
        const QVariantMap payload{{"trackingId", "t1"}, {"jobId", 4}};
        QCOMPARE(m_callbacks->willPresent(payload), accepted);
        m_callbacks->didReceive(payload);
        // Checked without running the event loop: the tap handler is called inside didReceive, not
        // after the receipt has been answered.
        QCOMPARE(m_taps.size(), accepted ? 1 : 0);
        // A later, accepted notification shows that nothing else went out before it.
        m_authenticated = m_canPresent = true;
        m_callbacks->didReceive(QVariantMap{{"trackingId", "sentinel"}});
        const QStringList expected = accepted
            ? QStringList{"received:t1", "opened:t1", "presented:t1", "opened:sentinel"}
            : QStringList{"opened:sentinel"};
        // An accepted row expects four receipts and a refused row just the sentinel's.
        // QTRY_COMPARE keeps the event loop running until that many have arrived.
        QTRY_COMPARE(receiptEvents(m_fixture->backend).size(), expected.size());
        QStringList events = receiptEvents(m_fixture->backend);
        if (accepted) {
            // "presented" follows "received"; the tap's receipt runs on its own.
            QVERIFY(events.indexOf("received:t1") < events.indexOf("presented:t1"));
            // The order between the tap's receipts and the presentation's is not fixed, so both
            // lists are sorted and only their contents compared.
            events.sort();
            QStringList sorted = expected;
            sorted.sort();
            QCOMPARE(events, sorted);
        } else {
            QCOMPARE(events, expected);
        }
    }

    // Covers the conversions and fallbacks: " tr-9 " is trimmed to "tr-9", "type" fills in
    // notificationType, and channel and platform get defaults when the payload names none.
    void receiptCarriesPayloadValues()
    {
        m_callbacks->didReceive(QVariantMap{{"trackingId", " tr-9 "}, {"type", "job_summary"}, {"jobId", "42"}});
        QVERIFY(m_fixture->backend.waitForRequestCount(1));
        const QJsonObject body = m_fixture->backend.lastRequest().jsonObject();
        QCOMPARE(body.value("trackingId").toString(), QStringLiteral("tr-9"));
        QCOMPARE(body.value("eventType").toString(), QStringLiteral("opened"));
        // toInteger() gives 0 for a JSON string, so this also proves that the text "42" was sent
        // as a number.
        QCOMPARE(body.value("jobId").toInteger(), 42);
        QCOMPARE(body.value("notificationType").toString(), QStringLiteral("job_summary"));
        QCOMPARE(body.value("channel").toString(), QStringLiteral("apns"));
        QCOMPARE(body.value("platform").toString(), QStringLiteral("macos"));
        const QJsonObject metadata = body.value("metadata").toObject();
        QCOMPARE(metadata.value("source").toString(), QStringLiteral("macos_app_delegate"));
        // Presence alone is checked, since the values vary with the machine and the build.
        QVERIFY(metadata.contains("appVersion") && metadata.contains("appBuild") && metadata.contains("osVersion"));
    }

    // With both "type" and "notificationType" present the latter wins, and a numeric platform is
    // sent as the text "7". A payload without a job leaves jobId out instead of sending null.
    void receiptPrefersExplicitValues()
    {
        m_callbacks->didReceive(QVariantMap{{"trackingId", "a"}, {"type", "job_summary"},
                                            {"notificationType", "digest"}, {"channel", "fcm"}, {"platform", 7}});
        QVERIFY(m_fixture->backend.waitForRequestCount(1));
        const QJsonObject body = m_fixture->backend.lastRequest().jsonObject();
        QCOMPARE(body.value("notificationType").toString(), QStringLiteral("digest"));
        QCOMPARE(body.value("channel").toString(), QStringLiteral("fcm"));
        QCOMPARE(body.value("platform").toString(), QStringLiteral("7"));
        QVERIFY(!body.contains("jobId"));
    }

    void noTrackingIdSendsNothing_data()
    {
        QTest::addColumn<QVariant>("trackingId");
        QTest::newRow("absent") << QVariant();
        QTest::newRow("only spaces") << QVariant("   ");
        QTest::newRow("a list") << QVariant(QVariantList{"x"});
    }
    // A missing or unusable id stops the receipts but not the presentation, so willPresent still
    // answers true.
    void noTrackingIdSendsNothing()
    {
        QFETCH(QVariant, trackingId);
        QVariantMap payload{{"jobId", 1}};
        // An invalid QVariant stands for a key that is not in the map at all, which differs from a
        // key with an empty value.
        if (trackingId.isValid())
            payload.insert("trackingId", trackingId);
        QVERIFY(m_callbacks->willPresent(payload));
        m_callbacks->didReceive(payload);
        m_callbacks->didReceive(QVariantMap{{"trackingId", "sentinel"}});
        QVERIFY(m_fixture->backend.waitForRequestCount(1));
        // The sentinel alone satisfies the wait above; the pause gives a stray receipt time to
        // arrive before the list is compared.
        QTest::qWait(50);
        QCOMPARE(receiptEvents(m_fixture->backend), QStringList{"opened:sentinel"});
    }

    // A retry of x sent ahead of the sentinel would put "opened:x" in the list twice.
    void failedReceiptIsNotRetried()
    {
        m_fixture->backend.on(QStringLiteral("POST"), kReceiptPath, FakeReply::json(500, QJsonObject{{"success", false}}));
        m_callbacks->didReceive(QVariantMap{{"trackingId", "x"}});
        QVERIFY(m_fixture->backend.waitForRequestCount(1));
        // Swapped only once x has reached the backend; any earlier and x would meet the 200,
        // leaving no failure to test.
        m_fixture->backend.on(QStringLiteral("POST"), kReceiptPath, FakeReply::json(200, QJsonObject{{"success", true}}));
        m_callbacks->didReceive(QVariantMap{{"trackingId", "sentinel"}});
        QVERIFY(m_fixture->backend.waitForRequestCount(2));
        QCOMPARE(receiptEvents(m_fixture->backend), (QStringList{"opened:x", "opened:sentinel"}));
    }

    void tapStagesDestination_data()
    {
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<bool>("staged");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QVariantMap>("analytics");
        using K = PendingNavigation::Kind;
        // An empty map means that no app_opened_from_push event is expected.
        const QVariantMap noEvent;
        QTest::newRow("job") << QVariantMap{{"jobId", 12}, {"type", "new_job"}} << true << int(K::Job) << qint64(12)
                             << QString() << QVariantMap{{"type", "new_job"}, {"target", "job"}, {"job_id", 12}};
        QTest::newRow("company without type")
            << QVariantMap{{"companyId", 5}} << true << int(K::Company) << qint64(5) << QString()
            << QVariantMap{{"type", "unknown"}, {"target", "company"}, {"company_id", 5}};
        QTest::newRow("job summary without company")
            << QVariantMap{{"type", "job_summary"}} << true << int(K::JobsInbox) << qint64(0) << QString()
            << QVariantMap{{"type", "job_summary"}, {"target", "jobs_inbox"}};
        // The type is matched without regard to case and reported in lower case, and the job id is
        // accepted as text.
        QTest::newRow("security code with job id as text")
            << QVariantMap{{"type", "Security_Code_Required"}, {"jobId", "42"}} << true << int(K::Job) << qint64(42)
            << NotificationTapHandling::securityCodeToast
            << QVariantMap{{"type", "security_code_required"}, {"target", "job"}, {"job_id", 42}};
        // Here job_id must be present but empty: the test checks that the key exists, then
        // compares both values as text.
        QTest::newRow("security code without job")
            << QVariantMap{{"type", "security_code_required"}} << true << int(K::JobsInbox) << qint64(0)
            << NotificationTapHandling::securityCodeToast
            << QVariantMap{{"type", "security_code_required"}, {"target", "jobs_inbox"}, {"job_id", QVariant()}};
        QTest::newRow("test push in capitals") << QVariantMap{{"type", "TEST"}} << true << int(K::InfoMessage)
                                               << qint64(0) << QString() << noEvent;
        // "x" is not a number and there is no type, so nothing is staged; the kind and id columns
        // are not read in this row.
        QTest::newRow("nothing to open") << QVariantMap{{"jobId", "x"}} << false << 0 << qint64(0) << QString()
                                         << noEvent;
    }
    void tapStagesDestination()
    {
        QFETCH(QVariantMap, payload);
        QFETCH(bool, staged);
        QFETCH(int, kind);
        QFETCH(qint64, id);
        QFETCH(QString, toast);
        QFETCH(QVariantMap, analytics);
        int activations = 0;
        NotificationTapHandling::handle(payload, *m_store, AnalyticsService::shared(), [&] { ++activations; });
        // The app is activated once for every payload, even when there is nothing to open.
        QCOMPARE(activations, 1);

        const auto drained = m_store->drainPendingNavigation();
        QCOMPARE(drained.has_value(), staged);
        if (drained) {
            QCOMPARE(int(drained->navigation.kind()), kind);
            QCOMPARE(drained->navigation.id(), id);
            // The table writes "no toast" as an empty string, so an absent toast is mapped to the
            // same.
            QCOMPARE(drained->infoToast.value_or(QString()), toast);
            if (drained->navigation.kind() == PendingNavigation::Kind::InfoMessage)
                QCOMPARE(drained->navigation.message(), NotificationTapHandling::testPushMessage);
        }
        const auto events = m_fixture->eventsNamed(QStringLiteral("app_opened_from_push"));
        // Must precede the loop: a mismatch returns here, so events[0] is not read from an empty
        // list.
        QCOMPARE(events.size(), analytics.isEmpty() ? 0 : 1);
        for (auto it = analytics.cbegin(); it != analytics.cend(); ++it) {
            QVERIFY2(events[0].properties.contains(it.key()), qPrintable(it.key()));
            // Compared as text so that integer types of different width match. Properties beyond
            // those listed in the row are ignored.
            QCOMPARE(events[0].properties.value(it.key()).toString(), it.value().toString());
        }
    }

private:
    // Members are destroyed in reverse order, so the callbacks go before the store, the store
    // before its defaults, and the fixture last.
    std::unique_ptr<ClientFixture> m_fixture;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<AppState> m_store;
    std::unique_ptr<NotificationCallbacks> m_callbacks;
    bool m_authenticated = true;
    bool m_canPresent = true;
    QList<QVariantMap> m_taps;
};

PELLORA_TEST_GUILESS_MAIN(TestNotificationCallbacks)
#include "tst_notificationcallbacks.moc"
