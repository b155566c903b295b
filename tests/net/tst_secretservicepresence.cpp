// Telling a desktop with no Secret Service from one whose keyring is there, idle (the bus
// would start it) or running: each case on a private message bus of its own (a dbus-daemon
// this test starts), so the bus of the person running the tests is never asked.
#include "harness/TestRegistry.h"
#include "net/KeychainService.h"
#include "net/SecretServicePresence.h"
#include "net/SessionBus.h"
#include "core/ChildEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <thread>

#undef signals
#include <gio/gio.h>

namespace {

// A message bus of its own in `dir`; with `activatable` the bus could start a Secret
// Service (one that would fail: this test never starts it).
class PrivateBus
{
public:
    PrivateBus(const QString &dir, bool activatable)
    {
        QDir().mkpath(dir + QStringLiteral("/services"));
        const QString services = activatable ? QStringLiteral("<servicedir>%1/services</servicedir>").arg(dir)
                                             : QString();
        if (activatable)
            write(dir + QStringLiteral("/services/org.freedesktop.secrets.service"),
                  "[D-BUS Service]\nName=org.freedesktop.secrets\nExec=/bin/false\n");
        write(dir + QStringLiteral("/bus.conf"),
              QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                             "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>%2"
                             "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                  .arg(dir, services)
                  .toUtf8());
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + dir + QStringLiteral("/bus.conf"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus() { end(); }

    // Ends the daemon. A stopped one takes no SIGTERM: killed, it lets go of a client still
    // waiting on it.
    void end()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        if (m_stopped)
            m_daemon.kill();
        else
            m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    const QString &address() const { return m_address; }

    // Stops the daemon (SIGSTOP): its socket still takes connections, and nothing answers.
    bool stop()
    {
        m_stopped = ::kill(pid_t(m_daemon.processId()), SIGSTOP) == 0;
        return m_stopped;
    }
    // Lets a stopped daemon go on (SIGCONT).
    void resume()
    {
        if (m_stopped.exchange(false))
            ::kill(pid_t(m_daemon.processId()), SIGCONT);
    }

private:
    static void write(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }

    QProcess m_daemon;
    QString m_address;
    std::atomic<bool> m_stopped = false;
};

// The process's session bus is `address` while this lives.
class SessionBusAddress
{
public:
    explicit SessionBusAddress(const QString &address)
        : m_previous(qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable)) : std::nullopt)
    {
        qputenv(variable, address.toUtf8());
    }
    ~SessionBusAddress()
    {
        if (m_previous)
            qputenv(variable, *m_previous);
        else
            qunsetenv(variable);
    }

    static constexpr const char *variable = "DBUS_SESSION_BUS_ADDRESS";

private:
    std::optional<QByteArray> m_previous;
};

// A connection to `address` that owns the Secret Service's name while it lives.
class NameOwner
{
public:
    explicit NameOwner(const QString &address)
    {
        const auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                                | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        m_bus = g_dbus_connection_new_for_address_sync(address.toUtf8().constData(), flags, nullptr, nullptr, nullptr);
        if (!m_bus)
            return;
        GVariant *reply = g_dbus_connection_call_sync(
            m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.secrets", 0u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000,
            nullptr, nullptr);
        if (reply) {
            guint answer = 0;
            g_variant_get(reply, "(u)", &answer);
            m_owns = answer == 1; // DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER
            g_variant_unref(reply);
        }
    }
    ~NameOwner()
    {
        if (m_bus) {
            g_dbus_connection_close_sync(m_bus, nullptr, nullptr);
            g_object_unref(m_bus);
        }
    }

    bool owns() const { return m_owns; }

private:
    GDBusConnection *m_bus = nullptr;
    bool m_owns = false;
};

} // namespace

class TestSecretServicePresence : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
    }

    // Only a bus that has no owner of the name and no service to start for it is "absent";
    // an idle keyring the bus would start, and a running one, are there.
    void presenceOnABus_data()
    {
        QTest::addColumn<bool>("activatable");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("absent");
        QTest::newRow("nothing on the bus") << false << false << true;
        QTest::newRow("installed, not running") << true << false << false;
        QTest::newRow("running") << false << true << false;
    }
    void presenceOnABus()
    {
        QFETCH(bool, activatable);
        QFETCH(bool, running);
        QFETCH(bool, absent);
        QTemporaryDir dir;
        PrivateBus bus(dir.path(), activatable);
        QVERIFY2(!bus.address().isEmpty(), "the private bus did not start");
        std::optional<NameOwner> owner;
        if (running) {
            owner.emplace(bus.address());
            QVERIFY(owner->owns());
        }
        const SecretServicePresence presence = SecretServicePresence::onBusAt(bus.address());
        QCOMPARE(presence.isAbsent(), absent);
        QCOMPARE(presence.reason.isEmpty(), !absent);
    }

    void noBusAtAllHasNone()
    {
        QTemporaryDir dir;
        const SecretServicePresence presence =
            SecretServicePresence::onBusAt(QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")));
        QVERIFY(presence.isAbsent());
        QVERIFY(presence.reason.startsWith(QStringLiteral("no session bus")));
    }

    // A session bus paused as the app starts (a loaded machine, a daemon held up for a moment)
    // is a bus: the start's handshake waits for it, a question that misses its own deadline
    // goes without its answer, the keyring stays, and nothing is written off.
    void aSessionBusPausedAtTheStartIsABus_data()
    {
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<bool>("settled");
        QTest::newRow("400 ms, the start's handshake") << 400 << true;
        QTest::newRow("a second, the start's handshake") << 1000 << true;
        QTest::newRow("400 ms, the keyring's question") << 400 << false;
    }
    void aSessionBusPausedAtTheStartIsABus()
    {
        QFETCH(int, pauseMs);
        QTemporaryDir dir;
        PrivateBus bus(dir.path(), true);
        QVERIFY2(!bus.address().isEmpty(), "the private bus did not start");
        QVERIFY(bus.stop());
        const SessionBusAddress session(bus.address());
        // The fixture's pause: the bus goes on after it, whatever the test does meanwhile.
        std::thread resuming([&bus, pauseMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            bus.resume();
        });
        const auto joined = qScopeGuard([&] { resuming.join(); });

        QFETCH(bool, settled);
        if (settled)
            SessionBus::settle();
        QVERIFY(!SecretServicePresence::onSessionBus().isAbsent());
        QVERIFY(!SessionBus::wasFoundSilent());
        QCOMPARE(qgetenv(SessionBusAddress::variable), bus.address().toUtf8());
    }

    // A session bus that takes the connection and never answers (a stopped dbus-daemon) is
    // written off by the start within the handshake's bound (2 s): the process then finds no
    // bus at once, and has no keyring for the run; programs it starts keep the user's address.
    void aStoppedSessionBusIsWrittenOffByTheStart()
    {
        QTemporaryDir dir;
        PrivateBus bus(dir.path(), true);
        QVERIFY2(!bus.address().isEmpty(), "the private bus did not start");
        QVERIFY(bus.stop());
        const SessionBusAddress session(bus.address());
        QElapsedTimer settling;
        settling.start();
        SessionBus::settle();
        QVERIFY2(settling.elapsed() < 10000, qPrintable(QString::number(settling.elapsed())));
        QVERIFY(SessionBus::wasFoundSilent());
        QCOMPARE(qgetenv(SessionBusAddress::variable), QByteArray("unix:path=/dev/null"));
        QCOMPARE(ChildEnvironment::forChild().value(QString::fromLatin1(SessionBusAddress::variable)), bus.address());
        const SecretServicePresence presence = SecretServicePresence::onSessionBus();
        QVERIFY(presence.isAbsent());
        QVERIFY2(presence.reason.contains(QStringLiteral("did not answer")), qPrintable(presence.reason));
        bus.end(); // lets the handshake still waiting go
    }

    // Without a Secret Service the desktop's store keeps its items in memory and touches no
    // file; it says so once, where a keyring's store says nothing.
    void theDesktopStoreFollowsThePresence_data()
    {
        QTest::addColumn<bool>("absent");
        QTest::newRow("no Secret Service") << true;
        QTest::newRow("a Secret Service") << false;
    }
    void theDesktopStoreFollowsThePresence()
    {
        QFETCH(bool, absent);
        QTemporaryDir dir;
        const QString state = dir.filePath(QStringLiteral("keychain"));
        if (absent)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No Secret Service: test bus")));
        const auto store = KeychainService::desktopStore(
            absent ? SecretServicePresence::absent(QStringLiteral("test bus")) : SecretServicePresence::provided(), state);
        QCOMPARE(store->keepsItemsAfterQuit(), !absent);
        QCOMPARE(QDir(state).exists(), !absent);
        if (!absent)
            return;
        KeychainService keychain(QStringLiteral("app.test.auth"), store, nullptr);
        QVERIFY(keychain.savePersistedAuthTokenPair("access", "refresh", "S1", "R1"));
        QCOMPARE(keychain.loadPersistedAuthTokenPair(false)->accessToken, QStringLiteral("access"));
        QVERIFY(!QDir(state).exists());
    }
};

PELLORA_TEST_MAIN(TestSecretServicePresence)
#include "tst_secretservicepresence.moc"
