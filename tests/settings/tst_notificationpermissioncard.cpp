// The notification card over the real push service on a platform the test sets: the test
// push is offered to a signed-in account whatever this desktop can show, and a result
// kept for the card's next showing leaves with the account that asked for it.

#include "harness/NetworkSettle.h"
#include "harness/TestRegistry.h"
#include "push/PushFixture.h"

#include "settings/NotificationPermissionCard.h"

class TestNotificationPermissionCard : public QObject
{
    Q_OBJECT

    using Status = RemoteNotificationPlatform::AuthorizationStatus;
    static inline const QString testPushPath = QStringLiteral("/api/roleseek/test-push");

    struct World
    {
        PushFixture push;
        std::unique_ptr<NotificationPermissionCard> card;

        World()
        {
            push.signIn();
            NotificationPermissionCard::Dependencies c;
            c.push = push.service.get();
            APIClient *client = push.client.get();
            c.sendTestPush = [client] { return PushEndpoints::sendTestPushNotification(*client); };
            c.track = [](const QString &, const QVariantMap &) {};
            c.clock = &push.clock;
            card = std::make_unique<NotificationPermissionCard>(c);
        }
    };

private slots:
    void theTestPushIsTheAccountsNotTheDesktops_data()
    {
        QTest::addColumn<Status>("status");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<bool>("offered");
        QTest::newRow("no notification server, signed in") << Status::Denied << true << "Unavailable" << true;
        QTest::newRow("not checked, signed in") << Status::NotDetermined << true << "Not checked" << true;
        QTest::newRow("a notification server, signed in") << Status::Authorized << true << "Available" << true;
        QTest::newRow("quiet, signed in") << Status::Provisional << true << "Quiet" << true;
        QTest::newRow("a notification server, signed out") << Status::Authorized << false << "Available" << false;
        QTest::newRow("no notification server, signed out") << Status::Denied << false << "Unavailable" << false;
    }
    void theTestPushIsTheAccountsNotTheDesktops()
    {
        QFETCH(Status, status);
        QFETCH(bool, signedIn);
        QFETCH(QString, pill);
        QFETCH(bool, offered);
        World w;
        w.push.platform.status = status;
        w.push.backend.on("POST", testPushPath, FakeReply::json(200, QJsonObject{{"success", true}}));
        w.card->setSignedIn(signedIn);
        w.card->appear();
        if (status != Status::NotDetermined)
            QTRY_COMPARE(w.card->pillText(), pill);
        QCOMPARE(w.card->pillText(), pill);
        QCOMPARE(w.card->canSendTestPush(), offered);

        w.card->sendTestPush();
        QCOMPARE(w.card->isSendingTestPush(), offered);
        QTRY_VERIFY(!w.card->isSendingTestPush());
        QTRY_COMPARE(w.push.backend.requestCount("POST", testPushPath), offered ? 1 : 0);
    }

    // A push answered while the settings screen is away waits for its next showing; a
    // sign-out meanwhile drops it, and one still on its way is dropped when it comes.
    void aKeptResultLeavesWithTheAccount_data()
    {
        QTest::addColumn<bool>("answeredBeforeSignOut");
        QTest::newRow("answered while hidden, then signed out") << true;
        QTest::newRow("signed out while on its way") << false;
    }
    void aKeptResultLeavesWithTheAccount()
    {
        QFETCH(bool, answeredBeforeSignOut);
        World w;
        w.push.backend.on("POST", testPushPath,
                          FakeReply::json(200, QJsonObject{{"success", true}, {"sent", 1}, {"failed", 0}}).heldUntil("push"));
        w.card->setSignedIn(true);
        w.card->appear();
        w.card->sendTestPush();
        QTRY_COMPARE(w.push.backend.requestCount("POST", testPushPath), 1);
        w.card->disappear();
        if (answeredBeforeSignOut) {
            w.push.backend.releaseGate("push");
            QTRY_VERIFY(!w.card->isSendingTestPush());
            // Kept for the next showing, as long as the account stays.
            QCOMPARE(w.card->statusMessage(), QStringLiteral("Test push targeted DESKTOP (sent: 1, failed: 0)."));
        }

        w.card->setSignedIn(false);
        QVERIFY(w.card->statusMessage().isEmpty());
        QVERIFY(!w.card->isSendingTestPush());
        w.push.backend.releaseGate("push");
        w.card->setSignedIn(true);
        w.card->appear();
        // Whatever the backend answered the last account reaches this one in no form.
        settleNetwork(w.push.network);
        QVERIFY(w.card->statusMessage().isEmpty());
        QVERIFY(!w.card->isError());
        QVERIFY(w.card->canSendTestPush());
    }
};

PELLORA_TEST_MAIN(TestNotificationPermissionCard)
#include "tst_notificationpermissioncard.moc"
