#include "net/SecretServicePresence.h"

#include <optional>

// GLib's headers use `signals` as an identifier.
#undef signals
#include <gio/gio.h>

namespace {

const char *const secretsName = "org.freedesktop.secrets";
// The bus daemon answers these at once; a bus that does not within this is treated as a
// fault of the bus, not as a missing keyring.
constexpr int busCallTimeoutMs = 2000;

// The reply of a call to the bus daemon itself, or null (with `error` set).
GVariant *callBus(GDBusConnection *bus, const char *method, GVariant *parameters, const char *replyType,
                  GError **error)
{
    return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                       method, parameters, G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE,
                                       busCallTimeoutMs, nullptr, error);
}

// The error's text, freeing the error.
QString messageOf(GError *error)
{
    const QString message = error ? QString::fromUtf8(error->message) : QString();
    if (error)
        g_error_free(error);
    return message;
}

// Whether the name has an owner now; none when the bus could not say.
std::optional<bool> hasOwner(GDBusConnection *bus)
{
    GError *error = nullptr;
    GVariant *reply = callBus(bus, "NameHasOwner", g_variant_new("(s)", secretsName), "(b)", &error);
    if (!reply) {
        g_clear_error(&error);
        return std::nullopt;
    }
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned != FALSE;
}

// Whether the bus would start a service for the name when asked; none when it could not say.
std::optional<bool> isActivatable(GDBusConnection *bus)
{
    GError *error = nullptr;
    GVariant *reply = callBus(bus, "ListActivatableNames", nullptr, "(as)", &error);
    if (!reply) {
        g_clear_error(&error);
        return std::nullopt;
    }
    GVariantIter *names = nullptr;
    g_variant_get(reply, "(as)", &names);
    bool found = false;
    const gchar *name = nullptr;
    while (!found && g_variant_iter_next(names, "&s", &name))
        found = g_strcmp0(name, secretsName) == 0;
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return found;
}

// Asks `bus` (whose reference this takes) about the name.
SecretServicePresence askBus(GDBusConnection *bus)
{
    // Only a bus that says plainly "no owner, nothing to start" makes it absent.
    bool absentHere = false;
    if (hasOwner(bus) == std::optional(false))
        absentHere = isActivatable(bus) == std::optional(false);
    g_object_unref(bus);
    if (!absentHere)
        return SecretServicePresence::provided();
    return SecretServicePresence::absent(
        QStringLiteral("org.freedesktop.secrets is neither running nor activatable on the session bus"));
}

} // namespace

SecretServicePresence SecretServicePresence::onSessionBus()
{
    GError *error = nullptr;
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus)
        return absent(QStringLiteral("no session bus (") + messageOf(error) + u')');
    return askBus(bus);
}

SecretServicePresence SecretServicePresence::onBusAt(const QString &address)
{
    GError *error = nullptr;
    const auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                            | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GDBusConnection *bus = g_dbus_connection_new_for_address_sync(address.toUtf8().constData(), flags, nullptr,
                                                                  nullptr, &error);
    if (!bus)
        return absent(QStringLiteral("no session bus (") + messageOf(error) + u')');
    return askBus(bus);
}
