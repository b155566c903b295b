// File dialogs through the XDG desktop portal: where the platform theme is the app's to choose
// (none chosen by the user or the desktop, on a desktop's window system), a FileChooser portal
// that answers on the session bus makes the app's file dialogs the portal's. Run by
// run-with-file-chooser-portal.sh on an Xvfb display with a private session bus, where the
// bus can start xdg-desktop-portal with its GTK backend.
#include "harness/TestRegistry.h"

#include "shell/PortalFileDialogs.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>

#undef signals
#include <gio/gio.h>

using PortalFileDialogs::Launch;

Q_DECLARE_METATYPE(Launch)

namespace {

const char *const portalName = "org.freedesktop.portal.Desktop";

Launch launchWith(std::optional<QByteArray> theme, QByteArray platform, QByteArrayList arguments = {})
{
    arguments.prepend("pellora");
    return Launch{std::move(theme), std::move(platform), std::move(arguments)};
}

GDBusConnection *sessionBus()
{
    static GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    return bus;
}

// Starts the portal on the session bus, as a desktop session does, and waits for it (its
// GTK backend starts with it); whether it runs.
bool startPortal()
{
    GVariant *reply = g_dbus_connection_call_sync(sessionBus(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "StartServiceByName",
                                                  g_variant_new("(su)", portalName, 0u), G_VARIANT_TYPE("(u)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 30000, nullptr, nullptr);
    if (reply)
        g_variant_unref(reply);
    return reply != nullptr;
}

bool portalRunsOn(GDBusConnection *bus)
{
    GVariant *reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner",
                                                  g_variant_new("(s)", portalName), G_VARIANT_TYPE("(b)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    return owned;
}

// The string property `name` of an X window, empty when it has none.
QByteArray stringProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name)
{
    const auto cookie = xcb_get_property(connection, 0, window, name, XCB_ATOM_STRING, 0, 256);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    QByteArray value;
    if (reply)
        value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

// A top-level window the GTK portal shows on the display: its dialog.
bool portalDialogShown()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (!tree)
        return false;
    bool shown = false;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; !shown && i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        shown = viewable && stringProperty(connection, children[i], XCB_ATOM_WM_CLASS).contains("xdg-desktop-portal-gtk");
    }
    std::free(tree);
    return shown;
}

} // namespace

class TestPortalFileDialogs : public QObject
{
    Q_OBJECT

private slots:
    void theChoiceIsOursOnlyWhereNobodyMadeIt_data();
    void theChoiceIsOursOnlyWhereNobodyMadeIt();
    void aPortalNotRunningIsNotStarted();
    void aStoppedBusIsNoPortalWithinASecond();
    void aRunningPortalAnswers();
    void theAppsFileDialogIsThePortals();
    void cleanupTestCase();

private:
    std::unique_ptr<QGuiApplication> m_application;
};

void TestPortalFileDialogs::theChoiceIsOursOnlyWhereNobodyMadeIt_data()
{
    QTest::addColumn<Launch>("launch");
    QTest::addColumn<bool>("ours");
    QTest::newRow("nothing chosen, Qt picks the platform") << launchWith(std::nullopt, "") << true;
    QTest::newRow("nothing chosen, X11") << launchWith(std::nullopt, "xcb") << true;
    QTest::newRow("nothing chosen, Wayland then X11") << launchWith(std::nullopt, "wayland;xcb") << true;
    QTest::newRow("nothing chosen, X11 with options") << launchWith(std::nullopt, "xcb:nograb") << true;
    QTest::newRow("a theme chosen") << launchWith("gtk3", "") << false;
    QTest::newRow("the variable set empty: Qt's own pick") << launchWith("", "") << false;
    QTest::newRow("a theme on the command line") << launchWith(std::nullopt, "", {"-platformtheme", "kde"}) << false;
    QTest::newRow("a theme on the command line, two dashes")
        << launchWith(std::nullopt, "", {"--platformtheme", "kde"}) << false;
    QTest::newRow("offscreen") << launchWith(std::nullopt, "offscreen") << false;
    QTest::newRow("offscreen on the command line") << launchWith(std::nullopt, "xcb", {"-platform", "offscreen"})
                                                   << false;
    QTest::newRow("X11 on the command line") << launchWith(std::nullopt, "offscreen", {"-platform", "xcb"}) << true;
}

void TestPortalFileDialogs::theChoiceIsOursOnlyWhereNobodyMadeIt()
{
    QFETCH(Launch, launch);
    QFETCH(bool, ours);
    QCOMPARE(PortalFileDialogs::isOurs(launch), ours);
}

// A bus of its own that could start the portal: asked, it says no portal answers, and none
// is started by the asking.
void TestPortalFileDialogs::aPortalNotRunningIsNotStarted()
{
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                 QStringLiteral("--print-address=1")});
    QVERIFY2(daemon.waitForStarted(), "dbus-daemon does not start");
    QVERIFY(daemon.waitForReadyRead(10000));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    QVERIFY(!address.isEmpty());

    QVERIFY(!PortalFileDialogs::answersOnBusAt(address));
    GDBusConnection *bus = g_dbus_connection_new_for_address_sync(
        address.toUtf8().constData(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    QVERIFY(bus);
    QVERIFY(!portalRunsOn(bus));
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    daemon.terminate();
    QVERIFY(daemon.waitForFinished(10000));
}

// A session bus that takes the connection and never answers (a dbus-daemon stopped with
// SIGSTOP): the start's choice gives it up within a second, its handshake included, and
// leaves Qt's own theme.
void TestPortalFileDialogs::aStoppedBusIsNoPortalWithinASecond()
{
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                 QStringLiteral("--print-address=1")});
    QVERIFY2(daemon.waitForStarted(), "dbus-daemon does not start");
    QVERIFY(daemon.waitForReadyRead(10000));
    const QByteArray address = daemon.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    QCOMPARE(::kill(pid_t(daemon.processId()), SIGSTOP), 0);

    const QByteArray sessionAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qunsetenv("QT_QPA_PLATFORMTHEME");
    std::atomic<bool> chosen = false;
    // On a thread of the test's own, so that a start that would hang fails here instead.
    std::thread choosing([&chosen] {
        static char program[] = "pellora";
        static char *arguments[] = {program, nullptr};
        PortalFileDialogs::choose(1, arguments);
        chosen = true;
    });
    const auto cleanup = qScopeGuard([&] {
        daemon.kill(); // a stopped daemon takes no SIGTERM; killed, it lets a waiting call go
        daemon.waitForFinished(10000);
        choosing.join();
        qputenv("DBUS_SESSION_BUS_ADDRESS", sessionAddress);
        qunsetenv("QT_QPA_PLATFORMTHEME");
    });
    QTRY_VERIFY_WITH_TIMEOUT(chosen, 1000);
    QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORMTHEME"));
}

void TestPortalFileDialogs::aRunningPortalAnswers()
{
    QVERIFY2(startPortal(), "the session bus does not start xdg-desktop-portal");
    QVERIFY(PortalFileDialogs::answersOnSessionBus());
}

// The app's start with nothing chosen, then a file dialog as the screens open it (Qt Quick's
// FileDialog): the GTK portal shows it.
void TestPortalFileDialogs::theAppsFileDialogIsThePortals()
{
    QVERIFY2(startPortal(), "the session bus does not start xdg-desktop-portal");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    static char program[] = "pellora";
    static char *arguments[] = {program, nullptr};
    static int count = 1;
    PortalFileDialogs::choose(count, arguments);
    QCOMPARE(qgetenv("QT_QPA_PLATFORMTHEME"), QByteArray(PortalFileDialogs::themeName));

    m_application = std::make_unique<QGuiApplication>(count, arguments);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The portal's theme asks the portal for its version as the application starts, and makes
    // no dialog before the answer; a question asked after it on the same connection is
    // answered after it. (The app's dialogs open long after start.)
    QDBusMessage version = QDBusMessage::createMethodCall(QString::fromLatin1(portalName),
                                                          QStringLiteral("/org/freedesktop/portal/desktop"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
    version << QStringLiteral("org.freedesktop.portal.FileChooser") << QStringLiteral("version");
    QDBusPendingCallWatcher asked(QDBusConnection::sessionBus().asyncCall(version));
    QSignalSpy answered(&asked, &QDBusPendingCallWatcher::finished);
    QTRY_COMPARE(answered.count(), 1);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick.Dialogs\nFileDialog { title: \"Choose a resume\" }", QUrl());
    std::unique_ptr<QObject> dialog(component.create());
    QVERIFY2(dialog, qPrintable(component.errorString()));
    QVERIFY(QMetaObject::invokeMethod(dialog.get(), "open"));
    QTRY_VERIFY2_WITH_TIMEOUT(portalDialogShown(), "the GTK portal shows no dialog", 20000);
    QVERIFY(QMetaObject::invokeMethod(dialog.get(), "close"));
}

void TestPortalFileDialogs::cleanupTestCase() { m_application.reset(); }

PELLORA_TEST_APPLESS_MAIN(TestPortalFileDialogs)
#include "tst_portalfiledialogs.moc"
