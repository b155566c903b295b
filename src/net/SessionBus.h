#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

struct _GDBusConnection;

// Questions the start puts to the session bus before its first window, each within a
// deadline that covers the connection and its handshake too. GLib and libdbus set no
// deadline on the handshake, so a bus that takes connections and never answers them (a
// dbus-daemon stopped with SIGSTOP) would hold the start for good. Each question runs on a
// thread and a connection of its own: one that never ends is left behind with its thread,
// and holds neither the start nor the process's shared connection (g_bus_get), which
// libsecret uses afterwards.
//
// A session bus that does not even complete the handshake in time is silent, and the
// process stops using it: DBUS_SESSION_BUS_ADDRESS then names an address that refuses at
// once, so that every later user (Qt's reader bridge and its notifications, libsecret,
// GSettings, a program started from here) finds no bus instead of waiting on it.
namespace SessionBus {

using Connection = _GDBusConnection;

// Whether the session names a bus: DBUS_SESSION_BUS_ADDRESS, or the "bus" socket of
// XDG_RUNTIME_DIR. Where it names none, GLib would start one through dbus-launch.
bool isNamed();

// Whether a question found the session's bus silent, and the process stopped using it.
bool wasFoundSilent();
void stopUsingSilentBus(std::chrono::milliseconds waited);

// A connection of its own to the message bus at `address` (the session's bus when empty),
// authenticated and registered; null, with `error` set, when there is none. Blocks for as
// long as the bus takes: askWithin() bounds it.
Connection *connectTo(const QString &address, QString *error);
void release(Connection *bus);

// What `question` makes of the bus at `address` (the session's bus when empty), given a
// connection of its own to it, or null and why none could be made; none when no answer came
// within `timeout`. `question` must own what it uses: it may outlive the call.
template<typename T>
std::optional<T> askWithin(std::chrono::milliseconds timeout, const QString &address,
                           std::function<T(Connection *bus, const QString &error)> question)
{
    struct Answer
    {
        std::mutex lock;
        std::condition_variable given;
        bool connected = false; // or refused: the bus did not leave the handshake hanging
        std::optional<T> value;
    };
    auto answer = std::make_shared<Answer>();
    try {
        std::thread([answer, address, question = std::move(question)] {
            QString error;
            Connection *bus = connectTo(address, &error);
            {
                const std::lock_guard guard(answer->lock);
                answer->connected = true;
            }
            T value = question(bus, error);
            release(bus);
            const std::lock_guard guard(answer->lock);
            answer->value = std::move(value);
            answer->given.notify_one();
        }).detach();
    } catch (const std::system_error &) {
        return std::nullopt; // no thread to ask on
    }
    std::unique_lock guard(answer->lock);
    answer->given.wait_for(guard, timeout, [&answer] { return answer->value.has_value(); });
    if (address.isEmpty() && !answer->connected)
        stopUsingSilentBus(timeout);
    return answer->value;
}

} // namespace SessionBus
