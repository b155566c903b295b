#include "net/SessionBus.h"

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
} // namespace

bool isNamed()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

bool wasFoundSilent() { return foundSilent; }

void stopUsingSilentBus(std::chrono::milliseconds waited)
{
    if (foundSilent.exchange(true))
        return;
    qCWarning(lcApp).noquote() << "The session bus took no connection within" << waited.count()
                               << "ms: Pellora goes on without it";
    // Not a socket: a connection to it is refused at once, by GLib and libdbus alike.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
}

Connection *connectTo(const QString &address, QString *error)
{
    GError *failure = nullptr;
    gchar *session = address.isEmpty() ? g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &failure)
                                       : nullptr;
    GDBusConnection *bus = nullptr;
    if (!address.isEmpty() || session) {
        const QByteArray target = address.isEmpty() ? QByteArray(session) : address.toUtf8();
        const auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                                | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        bus = g_dbus_connection_new_for_address_sync(target.constData(), flags, nullptr, nullptr, &failure);
    }
    g_free(session);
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
