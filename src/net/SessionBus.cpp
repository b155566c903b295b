#include "net/SessionBus.h"

#include "core/ChildEnvironment.h"
#include "core/Logging.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

// GLib's headers use `signals` as an identifier.
#undef signals
#include <gio/gio.h>

namespace SessionBus {

namespace {

std::atomic<bool> foundSilent = false;

// GDBus reads its debug settings and the user's home folder once, on first use. Done here on
// the calling thread, a handshake's thread reads neither from the environment, and GLib's
// types are registered by one thread.
void prepareGDBus()
{
    g_get_home_dir();
    g_type_class_unref(g_type_class_ref(G_TYPE_DBUS_CONNECTION));
    g_type_class_unref(g_type_class_ref(G_TYPE_DBUS_AUTH_OBSERVER));
    g_type_class_unref(g_type_class_ref(G_TYPE_UNIX_CONNECTION));
    g_type_class_unref(g_type_class_ref(G_TYPE_SOCKET_CLIENT));
}

void stopUsingSilentBus(std::chrono::milliseconds waited)
{
    if (foundSilent.exchange(true))
        return;
    qCWarning(lcApp).noquote() << "The session bus took no connection within" << waited.count()
                               << "ms: Pellora goes on without it";
    const QByteArray variable("DBUS_SESSION_BUS_ADDRESS");
    ChildEnvironment::keepUserValue(variable, qgetenv(variable.constData()));
    // Not a socket: a connection to it is refused at once, by GLib and libdbus alike.
    qputenv(variable.constData(), "unix:path=/dev/null");
}

} // namespace

bool isNamed()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

void settle(std::chrono::milliseconds bound)
{
    if (!isNamed() || foundSilent)
        return;
    prepareGDBus();
    const Reply<bool> reply = askWithin<bool>(bound, QString(), [](Connection *, const QString &) { return true; });
    // Written here, on the main thread, while no thread of the process's own runs but the
    // handshake's, which was handed its address.
    if (!reply.connected)
        stopUsingSilentBus(bound);
}

bool wasFoundSilent() { return foundSilent; }

QString sessionAddress()
{
    if (foundSilent)
        return {};
    GError *failure = nullptr;
    gchar *address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    g_clear_error(&failure);
    const QString text = address ? QString::fromUtf8(address) : QString();
    g_free(address);
    return text;
}

Connection *connectTo(const QString &address, QString *error)
{
    GError *failure = nullptr;
    const auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                            | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GDBusConnection *bus =
        g_dbus_connection_new_for_address_sync(address.toUtf8().constData(), flags, nullptr, nullptr, &failure);
    if (failure) {
        *error = QString::fromUtf8(failure->message);
        g_error_free(failure);
    }
    return bus;
}

void release(Connection *bus)
{
    if (!bus)
        return;
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
}

} // namespace SessionBus
