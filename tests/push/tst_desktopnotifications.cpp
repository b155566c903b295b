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

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

struct ShownNotification
{
    QString appName;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
};

} // namespace

// A stand-in notification server on its own bus connection: records what it is asked to
// show and clicks on request.
class StandInNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<ShownNotification> shown;
    QList<uint> closed;
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("actions")};

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString &appName, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        shown.append({appName, summary, body, actions, hints});
        return uint(100 + shown.size());
    }
    void CloseNotification(uint id) { closed.append(id); }
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("stand-in");
    }
};

// Notifications shown through a real session bus, and a click on one becoming the
// destination staged for the main shell.
class TestDesktopNotifications : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("PELLORA_SESSION_BUS_UNAVAILABLE"))
            QSKIP(qPrintable(qEnvironmentVariable("PELLORA_SESSION_BUS_UNAVAILABLE")));
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void clickStagesThePayloadsDestination()
    {
        DesktopNotificationCenter center;
        {
            auto available = center.isServerAvailable();
            QVERIFY2(!await(std::move(available)), "no server is registered yet");
        }
        QDBusConnection serverBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("server"));
        StandInNotificationServer server;
        QVERIFY(serverBus.registerObject(kPath, &server, QDBusConnection::ExportAllSlots));
        QVERIFY(serverBus.registerService(kService));
        auto available = center.isServerAvailable();
        QVERIFY(await(std::move(available)));

        ClientFixture fixture;
        std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
        AppState::Dependencies storeDependencies;
        storeDependencies.userDefaults = defaults.get();
        storeDependencies.completionAuthValidator = [] { return false; };
        AppState store(std::move(storeDependencies));

        NotificationCallbacks::Dependencies dependencies;
        dependencies.client = fixture.client.get();
        dependencies.isAuthenticated = [] { return true; };
        dependencies.canPresentNotifications = [] { return true; };
        dependencies.handleTap = [&store](const QVariantMap &payload) {
            NotificationTapHandling::handle(payload, store, AnalyticsService::shared(), {});
        };
        dependencies.center = &center;
        NotificationCallbacks callbacks(std::move(dependencies));

        QVERIFY(callbacks.present(QStringLiteral("Staff Engineer"), QStringLiteral("Acme · Remote"),
                                  QVariantMap{{"jobId", 12}, {"type", "new_job"}}));
        QTRY_COMPARE(center.shownCount(), 1);
        QCOMPARE(server.shown.size(), 1);
        QCOMPARE(server.shown[0].summary, QStringLiteral("Staff Engineer"));
        QCOMPARE(server.shown[0].body, QStringLiteral("Acme · Remote"));
        QVERIFY(server.shown[0].actions.contains(QStringLiteral("default")));
        QCOMPARE(server.shown[0].hints.value("desktop-entry").toString(), QStringLiteral("app.pellora.desktop"));

        // A peer that does not own the server's name cannot click for it, and another
        // application's notification id or a non-default action opens nothing.
        QDBusConnection forger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("forger"));
        forger.send(actionInvoked(101, QStringLiteral("default")));
        serverBus.send(actionInvoked(999, QStringLiteral("default")));
        serverBus.send(actionInvoked(101, QStringLiteral("dismiss-all")));
        QTest::qWait(100);
        QVERIFY(!store.drainPendingNavigation());

        serverBus.send(actionInvoked(101, QStringLiteral("default")));
        QTRY_VERIFY(store.pendingNavigation().has_value());
        const auto drained = store.drainPendingNavigation();
        QCOMPARE(drained->navigation, PendingNavigation::job(12));
        QCOMPARE(center.shownCount(), 0);

        QDBusConnection::disconnectFromBus(QStringLiteral("forger"));
        serverBus.unregisterService(kService);
        QDBusConnection::disconnectFromBus(QStringLiteral("server"));
    }

    void rejectedNotificationIsNotShown()
    {
        QDBusConnection serverBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("server2"));
        StandInNotificationServer server;
        QVERIFY(serverBus.registerObject(kPath, &server, QDBusConnection::ExportAllSlots));
        QVERIFY(serverBus.registerService(kService));
        DesktopNotificationCenter center;
        NotificationCallbacks::Dependencies dependencies;
        dependencies.isAuthenticated = [] { return false; };
        dependencies.canPresentNotifications = [] { return true; };
        dependencies.center = &center;
        NotificationCallbacks callbacks(std::move(dependencies));
        QVERIFY(!callbacks.present(QStringLiteral("t"), QStringLiteral("b"), QVariantMap{{"jobId", 1}}));

        auto shown = center.show(QStringLiteral("a"), QStringLiteral("b"), {});
        QVERIFY(await(std::move(shown)).has_value());
        QCOMPARE(server.shown.size(), 1);
        center.removeAll();
        QTRY_COMPARE(server.closed.size(), 1);
        serverBus.unregisterService(kService);
        QDBusConnection::disconnectFromBus(QStringLiteral("server2"));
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
        QDBusConnection serverBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("server3"));
        StandInNotificationServer server;
        if (bodyMarkup)
            server.capabilities.append(QStringLiteral("body-markup"));
        QVERIFY(serverBus.registerObject(kPath, &server, QDBusConnection::ExportAllSlots));
        QVERIFY(serverBus.registerService(kService));
        DesktopNotificationCenter center;
        auto shown = center.show(summary, body, {});
        QVERIFY(await(std::move(shown)).has_value());
        QCOMPARE(server.shown.size(), 1);
        QCOMPARE(server.shown[0].summary, shownSummary);
        QCOMPARE(server.shown[0].body, shownBody);
        serverBus.unregisterService(kService);
        QDBusConnection::disconnectFromBus(QStringLiteral("server3"));
    }

private:
    static QDBusMessage actionInvoked(uint id, const QString &key)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
        signal << id << key;
        return signal;
    }
};

PELLORA_TEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktopnotifications.moc"
