/*
 * Checks the way from a shown notification to the destination it opens, over a live session bus
 * with a test notification server on its own connection. NotificationCallbacks decides whether a
 * payload may be shown, DesktopNotificationCenter hands it to the server, and an ActionInvoked
 * signal coming back leads through handleTap to the destination pending in AppState. Replies and
 * signals arrive through the event loop, so results are awaited or polled. The center is also
 * driven directly, for availability, removal and the escaping of text.
 */
#include "harness/StandInNotificationServer.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include "state/AppState.h"
#include "push/DesktopNotificationCenter.h"
#include "push/NotificationCallbacks.h"
#include "push/NotificationTapHandling.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

// Notifications shown through a real session bus, and a click on one becoming the
// destination staged for the main shell.
class TestDesktopNotifications : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The variable's value doubles as the skip message, and a skip in initTestCase skips every
        // test of the class.
        if (qEnvironmentVariableIsSet("PELLORA_SESSION_BUS_UNAVAILABLE"))
            QSKIP(qPrintable(qEnvironmentVariable("PELLORA_SESSION_BUS_UNAVAILABLE")));
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void clickStagesThePayloadsDestination()
    {
        DesktopNotificationCenter center;
        {
            // The same center is asked before and after the server registers, so an answer kept
            // from this first call would fail the second check.
            auto available = center.isServerAvailable();
            QVERIFY2(!await(std::move(available)), "no server is registered yet");
        }
        StandInNotificationServerOnBus onBus(QStringLiteral("server"));
        QVERIFY(onBus.isRegistered());
        StandInNotificationServer &server = onBus.server;
        auto available = center.isServerAvailable();
        QVERIFY(await(std::move(available)));

        ClientFixture fixture;
        std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
        AppState::Dependencies storeDependencies;
        // The store gets a bare pointer, so defaults is declared first and is destroyed after the
        // store.
        storeDependencies.userDefaults = defaults.get();
        storeDependencies.completionAuthValidator = [] { return false; };
        AppState store(std::move(storeDependencies));

        NotificationCallbacks::Dependencies dependencies;
        dependencies.client = fixture.client.get();
        dependencies.isAuthenticated = [] { return true; };
        dependencies.canPresentNotifications = [] { return true; };
        // The handler holds the store by reference; callbacks is declared after the store and so
        // is destroyed before it.
        dependencies.handleTap = [&store](const QVariantMap &payload) {
            NotificationTapHandling::handle(payload, store, AnalyticsService::shared(), {});
        };
        dependencies.center = &center;
        NotificationCallbacks callbacks(std::move(dependencies));

        QVERIFY(callbacks.present(QStringLiteral("Staff Engineer"), QStringLiteral("Acme · Remote"),
                                  QVariantMap{{"jobId", 12}, {"type", "new_job"}}));
        // present() has already returned true, but the count may lag behind until the bus traffic
        // is handled, hence the polling.
        QTRY_COMPARE(center.shownCount(), 1);
        QCOMPARE(server.shown.size(), 1);
        QCOMPARE(server.shown[0].summary, QStringLiteral("Staff Engineer"));
        QCOMPARE(server.shown[0].body, QStringLiteral("Acme · Remote"));
        QVERIFY(server.shown[0].actions.contains(QStringLiteral("default")));
        QCOMPARE(server.shown[0].hints.value("desktop-entry").toString(), QStringLiteral("app.pellora.Pellora"));

        // A peer that does not own the server's name cannot click for it, and another
        // application's notification id or a non-default action opens nothing.
        QDBusConnection forger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("forger"));
        // 101 is the id of the notification on display, as the accepted click further down shows.
        // Each of these three signals is wrong in one respect: the sender, then the id, then the
        // action key.
        forger.send(actionInvoked(101, QStringLiteral("default")));
        onBus.bus.send(actionInvoked(999, QStringLiteral("default")));
        onBus.bus.send(actionInvoked(101, QStringLiteral("dismiss-all")));
        // That nothing happens cannot be polled for, so the signals get a fixed time to arrive.
        QTest::qWait(100);
        QVERIFY(!store.drainPendingNavigation());

        onBus.bus.send(actionInvoked(101, QStringLiteral("default")));
        // pendingNavigation() leaves the destination in place, so it can be polled;
        // drainPendingNavigation() then hands it out. The payload's jobId 12 has become job(12).
        QTRY_VERIFY(store.pendingNavigation().has_value());
        const auto drained = store.drainPendingNavigation();
        QCOMPARE(drained->navigation, PendingNavigation::job(12));
        QCOMPARE(center.shownCount(), 0);

        QDBusConnection::disconnectFromBus(QStringLiteral("forger"));
    }

    void rejectedNotificationIsNotShown()
    {
        StandInNotificationServerOnBus onBus(QStringLiteral("server2"));
        QVERIFY(onBus.isRegistered());
        StandInNotificationServer &server = onBus.server;
        DesktopNotificationCenter center;
        NotificationCallbacks::Dependencies dependencies;
        // canPresentNotifications allows it, so the missing sign-in is the ground for the refusal.
        dependencies.isAuthenticated = [] { return false; };
        dependencies.canPresentNotifications = [] { return true; };
        dependencies.center = &center;
        NotificationCallbacks callbacks(std::move(dependencies));
        QVERIFY(!callbacks.present(QStringLiteral("t"), QStringLiteral("b"), QVariantMap{{"jobId", 1}}));

        // Shown straight through the center, past the callbacks' checks. A count of one on the
        // server then also shows that the refused notification did not reach it.
        auto shown = center.show(QStringLiteral("a"), QStringLiteral("b"), {});
        QVERIFY(await(std::move(shown)).has_value());
        QCOMPARE(server.shown.size(), 1);
        center.removeAll();
        QTRY_COMPARE(server.closed.size(), 1);
    }

    // Server text never becomes markup: escaped for a server that reads body markup, as
    // it is for one that shows text as text.
    void markupIsSentAsText_data()
    {
        QTest::addColumn<bool>("bodyMarkup");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("shownSummary");
        QTest::addColumn<QString>("shownBody");
        const QString body = QStringLiteral("<a href=\"https://x.test\">R&D</a> <img src=\"file:///p.png\"/>");
        // Angle brackets, ampersands and double quotes become entities, in the summary as well as
        // in the body.
        QTest::newRow("markup server") << true << QStringLiteral("<b>Q&A</b>") << body
                                       << QStringLiteral("&lt;b&gt;Q&amp;A&lt;/b&gt;")
                                       << QStringLiteral("&lt;a href=&quot;https://x.test&quot;&gt;R&amp;D&lt;/a&gt; "
                                                         "&lt;img src=&quot;file:///p.png&quot;/&gt;");
        QTest::newRow("text server") << false << QStringLiteral("<b>Q&A</b>") << body << QStringLiteral("<b>Q&A</b>")
                                     << body;
    }
    void markupIsSentAsText()
    {
        QFETCH(bool, bodyMarkup);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        QFETCH(QString, shownSummary);
        QFETCH(QString, shownBody);
        StandInNotificationServerOnBus onBus(QStringLiteral("server3"));
        QVERIFY(onBus.isRegistered());
        StandInNotificationServer &server = onBus.server;
        // The capability is in place before the center exists, so whenever the center asks, the
        // answer is the row's.
        if (bodyMarkup)
            server.capabilities.append(QStringLiteral("body-markup"));
        DesktopNotificationCenter center;
        auto shown = center.show(summary, body, {});
        QVERIFY(await(std::move(shown)).has_value());
        QCOMPARE(server.shown.size(), 1);
        QCOMPARE(server.shown[0].summary, shownSummary);
        QCOMPARE(server.shown[0].body, shownBody);
    }

private:
    static QDBusMessage actionInvoked(uint id, const QString &key)
    {
        // The message names no sender; the bus adds that from the connection it is sent on, so one
        // helper serves both the server's clicks and the forged one.
        QDBusMessage signal = QDBusMessage::createSignal(StandInNotificationServer::path, StandInNotificationServer::service, QStringLiteral("ActionInvoked"));
        signal << id << key;
        return signal;
    }
};

PELLORA_TEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktopnotifications.moc"
