#include "net/SecretServicePresence.h"

#include "net/SessionBus.h"

#include <optional>

// GLib's headers use `signals` as an identifier.
#undef signals
#include <gio/gio.h>

namespace {

const char *const secretsName = "org.freedesktop.secrets";
// The bus daemon answers these at once; neither waits longer than the whole question may.
constexpr int busCallTimeoutMs = SecretServicePresence::answerTimeoutMs;

// The reply of a call to the bus daemon itself, or null (with `error` set).
GVariant *callBus(GDBusConnection *bus, const char *method, GVariant *parameters, const char *replyType,
                  GError **error)
{
    return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                       method, parameters, G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE,
                                       busCallTimeoutMs, nullptr, error);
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

// Asks `bus` about the name.
SecretServicePresence askBus(GDBusConnection *bus)
{
    // Only a bus that says plainly "no owner, nothing to start" makes it absent.
    bool absentHere = false;
    if (hasOwner(bus) == std::optional(false))
        absentHere = isActivatable(bus) == std::optional(false);
    if (!absentHere)
        return SecretServicePresence::provided();
    return SecretServicePresence::absent(
        QStringLiteral("org.freedesktop.secrets is neither running nor activatable on the session bus"));
}

// The bus at `address` (the session's when empty), asked within answerTimeoutMs, its
// connection included. A session bus the start found silent has none: libsecret would get no
// answer from it either. One that is only slow to answer now (a loaded machine, a daemon
// paused for a moment) keeps the keyring the user has, as a bus that answers with an error
// does: the keyring's calls have deadlines of their own. A bus at another address that does
// not answer in time has none.
SecretServicePresence askWithin(const QString &address)
{
    if (address.isEmpty() && SessionBus::wasFoundSilent())
        return SecretServicePresence::absent(QStringLiteral("the session bus did not answer"));
    const auto reply = SessionBus::askWithin<SecretServicePresence>(
        std::chrono::milliseconds(SecretServicePresence::answerTimeoutMs), address,
        [](GDBusConnection *bus, const QString &error) {
            return bus ? askBus(bus) : SecretServicePresence::absent(QStringLiteral("no session bus (") + error + u')');
        });
    if (reply.value)
        return *reply.value;
    if (address.isEmpty())
        return SecretServicePresence::provided();
    return SecretServicePresence::absent(QStringLiteral("the session bus did not answer within %1 ms")
                                             .arg(SecretServicePresence::answerTimeoutMs));
}

} // namespace

SecretServicePresence SecretServicePresence::onSessionBus()
{
    return askWithin(QString());
}

SecretServicePresence SecretServicePresence::onBusAt(const QString &address)
{
    return askWithin(address);
}
