// The notification card through the real push service and this desktop's platform on a
// private session bus: without a notification server it reads "Unavailable", Enable finds
// none and says so, and the test push, which goes to the account's other devices, is still
// offered; with a stand-in server it reads "Available", and its test push reaches the
// backend and reports the answer for 2.4 s.

#include "harness/StandInNotificationServer.h"
#include "harness/TestRegistry.h"
#include "push/PushFixture.h"

#include "push/LinuxRemoteNotificationPlatform.h"
#include "settings/NotificationPermissionCard.h"

#include <QDBusConnection>

namespace {

const QString testPushPath = QStringLiteral("/api/roleseek/test-push");

} // namespace

class TestNotificationCardBus : public QObject
{
    Q_OBJECT

    struct World
    {
        PushFixture push;
        LinuxRemoteNotificationPlatform platform;
        std::unique_ptr<PushNotificationsService> service;
        QList<QVariantMap> toggles;
        std::unique_ptr<NotificationPermissionCard> card;

        World()
        {
            push.signIn();
            PushNotificationsService::Dependencies d;
            d.api = push.client.get();
            d.coordinator = push.coordinator.get();
            d.platform = &platform;
            d.appState = push.appState.get();
            d.clock = &push.clock;
            service = std::make_unique<PushNotificationsService>(d);
            NotificationPermissionCard::Dependencies c;
            c.push = service.get();
            APIClient *client = push.client.get();
            c.sendTestPush = [client] { return PushEndpoints::sendTestPushNotification(*client); };
            c.track = [this](const QString &event, const QVariantMap &properties) {
                if (event == QStringLiteral("notifications_toggled"))
                    toggles << properties;
            };
            c.clock = &push.clock;
            card = std::make_unique<NotificationPermissionCard>(c);
            card->setSignedIn(true);
        }
    };

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("PELLORA_SESSION_BUS_UNAVAILABLE"))
            QSKIP(qPrintable(qEnvironmentVariable("PELLORA_SESSION_BUS_UNAVAILABLE")));
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void withoutAServerNotificationsAreUnavailable()
    {
        World w;
        w.push.backend.on("POST", testPushPath, FakeReply::json(200, QJsonObject{{"success", true}}));
        QCOMPARE(w.card->pillText(), QStringLiteral("Not checked"));
        w.card->appear();
        QTRY_COMPARE(w.card->pillText(), QStringLiteral("Unavailable"));
        QVERIFY(w.card->canSendTestPush());
        w.card->sendTestPush();
        QVERIFY(w.card->isSendingTestPush());
        QTRY_VERIFY(!w.card->isSendingTestPush());
        QCOMPARE(w.push.backend.requestCount("POST", testPushPath), 1);
        QCOMPARE(w.card->statusMessage(), QStringLiteral("Test push targeted DESKTOP."));
        w.card->disappear();
        w.card->appear();

        // Without a server the bus may answer before the call returns: what the card showed
        // on the way is read as it changed.
        bool showedRequesting = false;
        QObject::connect(w.card.get(), &NotificationPermissionCard::changed, w.card.get(),
                         [&] { showedRequesting = showedRequesting || w.card->isRequestingPermission(); });
        w.card->requestPermission();
        QVERIFY(showedRequesting);
        QTRY_VERIFY(!w.card->isRequestingPermission());
        QCOMPARE(w.card->statusMessage(), NotificationPermissionCard::unavailableMessage());
        QVERIFY(w.card->isError());
        QCOMPARE(w.toggles.size(), 1);
        QCOMPARE(w.toggles.first().value("enabled").toBool(), false);
        QCOMPARE(w.toggles.first().value("source").toString(), QStringLiteral("settings"));
        QCOMPARE(w.card->pillText(), QStringLiteral("Unavailable"));
    }

    void aServerOnTheBusTurnsThemOnAndTheTestPushReportsBack()
    {
        StandInNotificationServerOnBus server;
        QVERIFY(server.isRegistered());
        {
            World w;
            w.push.backend.on("POST", testPushPath,
                              FakeReply::json(200, QJsonObject{{"success", true}, {"sent", 2}, {"failed", 0}}));
            w.card->appear();
            QTRY_COMPARE(w.card->pillText(), QStringLiteral("Available"));
            QVERIFY(w.card->isAllowed());
            w.card->requestPermission(); // already on: the button rests
            QVERIFY(!w.card->isRequestingPermission());

            w.card->sendTestPush();
            QVERIFY(w.card->isSendingTestPush());
            QTRY_VERIFY(!w.card->isSendingTestPush());
            QCOMPARE(w.push.backend.requestCount("POST", testPushPath), 1);
            QCOMPARE(w.card->statusMessage(), QStringLiteral("Test push targeted DESKTOP (sent: 2, failed: 0)."));
            QVERIFY(!w.card->isError());
            w.push.clock.advance(std::chrono::milliseconds(2399));
            QVERIFY(!w.card->statusMessage().isEmpty());
            w.push.clock.advance(std::chrono::milliseconds(1));
            QVERIFY(w.card->statusMessage().isEmpty());

            w.push.backend.on("POST", testPushPath, FakeReply::json(500, QJsonObject{{"error", "boom"}}));
            w.card->sendTestPush();
            QTRY_VERIFY(!w.card->isSendingTestPush());
            QCOMPARE(w.card->statusMessage(), QStringLiteral("Failed to send test push."));
            QVERIFY(w.card->isError());
            // Leaving takes the message with it: shown again, the card has none, and no
            // clear is left pending.
            w.card->disappear();
            QVERIFY(w.card->statusMessage().isEmpty());
            QVERIFY(!w.card->isError());
            w.card->appear();
            QVERIFY(w.card->statusMessage().isEmpty());

            // The answer to a push sent just before leaving waits for the next showing, and
            // then lasts its time.
            w.card->sendTestPush();
            w.card->disappear();
            QTRY_VERIFY(!w.card->isSendingTestPush());
            w.push.clock.advance(std::chrono::seconds(5));
            QCOMPARE(w.card->statusMessage(), QStringLiteral("Failed to send test push."));
            w.card->appear();
            w.push.clock.advance(std::chrono::milliseconds(2399));
            QCOMPARE(w.card->statusMessage(), QStringLiteral("Failed to send test push."));
            w.push.clock.advance(std::chrono::milliseconds(1));
            QVERIFY(w.card->statusMessage().isEmpty());
        }
    }
};

PELLORA_TEST_MAIN(TestNotificationCardBus)
#include "tst_notificationcardbus.moc"
