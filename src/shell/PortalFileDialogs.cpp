#include "shell/PortalFileDialogs.h"

#include "net/SessionBus.h"

// GLib's headers use `signals` as an identifier.
#undef signals
#include <gio/gio.h>

namespace PortalFileDialogs {

namespace {

// The platform plugins a desktop's windows are on; any other (offscreen, minimal, vnc, eglfs)
// shows no dialog to a person at a desktop.
bool isDesktopPlatform(const QByteArray &platform)
{
    if (platform.isEmpty())
        return true;
    // "wayland;xcb" lists fallbacks; "xcb:option=value" gives a plugin options.
    for (const QByteArray &entry : platform.split(';')) {
        const QByteArray name = entry.split(':').constFirst();
        if (name != "xcb" && !name.startsWith("wayland"))
            return false;
    }
    return true;
}

// The value after `flag` on the command line ("-platform", or as Qt also takes it, "--platform").
std::optional<QByteArray> argumentAfter(const QByteArrayList &arguments, QByteArrayView flag)
{
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        QByteArrayView argument = arguments.at(i);
        if (argument.startsWith("--"))
            argument = argument.sliced(1);
        if (argument == flag)
            return arguments.at(i + 1);
    }
    return std::nullopt;
}

// Asks the portal, without starting it, for its FileChooser's version.
bool answersOn(GDBusConnection *bus)
{
    GError *error = nullptr;
    GVariant *reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.DBus.Properties",
        "Get", g_variant_new("(ss)", "org.freedesktop.portal.FileChooser", "version"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, probeTimeoutMs, nullptr, &error);
    g_clear_error(&error);
    if (!reply)
        return false;
    g_variant_unref(reply);
    return true;
}

} // namespace

bool isOurs(const Launch &launch)
{
    if (launch.platformTheme || argumentAfter(launch.arguments, "-platformtheme"))
        return false;
    return isDesktopPlatform(argumentAfter(launch.arguments, "-platform").value_or(launch.platform));
}

bool answersOnSessionBus()
{
    // GLib would start a bus through dbus-launch where the session names none, which is no
    // portal's bus and costs a process.
    return SessionBus::isNamed() && answersOnBusAt(QString());
}

bool answersOnBusAt(const QString &address)
{
    // A bus slower than this only costs this start the portal; it is not written off here.
    const auto reply = SessionBus::askWithin<bool>(std::chrono::milliseconds(probeTimeoutMs), address,
                                                   [](GDBusConnection *bus, const QString &) {
                                                       return bus && answersOn(bus);
                                                   });
    return reply.value.value_or(false);
}

void choose(int argc, char *argv[])
{
    Launch launch;
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORMTHEME"))
        launch.platformTheme = qgetenv("QT_QPA_PLATFORMTHEME");
    launch.platform = qgetenv("QT_QPA_PLATFORM");
    for (int i = 0; i < argc; ++i)
        launch.arguments.append(QByteArray(argv[i]));
    if (isOurs(launch) && answersOnSessionBus())
        qputenv("QT_QPA_PLATFORMTHEME", themeName);
}

} // namespace PortalFileDialogs
