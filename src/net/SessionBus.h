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
// libsecret uses afterwards. The thread is given the bus's address: it reads nothing of the
// environment, which the start may change meanwhile.
//
// Whether the bus is there at all is settled once, first, before the process has threads of
// its own: a bus that does not complete the handshake within `handshakeBound` is silent, and
// the process stops using it. DBUS_SESSION_BUS_ADDRESS then names an address that refuses at
// once, so that every later user in the process (Qt's reader bridge and its notifications,
// libsecret, GSettings) finds no bus instead of waiting on it; programs started from here get
// the user's own address back (ChildEnvironment). A bus that is only slow (a loaded machine, a
// daemon paused for a moment) is a bus: a question that misses its own deadline just goes
// without its answer for this start.
namespace SessionBus {

using Connection = _GDBusConnection;

// How long the handshake may take before the bus counts as silent for the run.
inline constexpr std::chrono::milliseconds handshakeBound{2000};

// Whether the session names a bus: DBUS_SESSION_BUS_ADDRESS, or the "bus" socket of
// XDG_RUNTIME_DIR. Where it names none, GLib would start one through dbus-launch.
bool isNamed();

// The start's first word with the session bus, on the main thread before any thread of the
// process's own runs: a handshake within `bound`. A bus that does not complete it is written
// off for the run (see above). Does nothing where the session names no bus.
void settle(std::chrono::milliseconds bound = handshakeBound);

// Whether the start found the session's bus silent, and the process stopped using it.
bool wasFoundSilent();

// The session bus's address as GLib finds it (resolved on the calling thread); empty where
// there is none, or the bus was found silent.
QString sessionAddress();

// A connection of its own to the message bus at `address`, authenticated and registered;
// null, with `error` set, when there is none. Blocks for as long as the bus takes: askWithin()
// bounds it.
Connection *connectTo(const QString &address, QString *error);
void release(Connection *bus);

// What askWithin() heard: the question's value, if it came in time, and whether the bus
// finished the handshake (or refused the connection) in time.
template<typename T>
struct Reply
{
    std::optional<T> value;
    bool connected = false;
};

// What `question` makes of the bus at `address` (the session's when empty), given a
// connection of its own to it, or null and why none could be made; no value when no answer
// came within `timeout`. `question` must own what it uses: it may outlive the call.
template<typename T>
Reply<T> askWithin(std::chrono::milliseconds timeout, const QString &address,
                   std::function<T(Connection *bus, const QString &error)> question)
{
    struct Answer
    {
        std::mutex lock;
        std::condition_variable given;
        bool connected = false; // or refused: the bus did not leave the handshake hanging
        std::optional<T> value;
    };
    const QString target = address.isEmpty() ? sessionAddress() : address;
    auto answer = std::make_shared<Answer>();
    try {
        std::thread([answer, target, question = std::move(question)] {
            QString error = target.isEmpty() ? QStringLiteral("no session bus") : QString();
            Connection *bus = target.isEmpty() ? nullptr : connectTo(target, &error);
            {
                const std::lock_guard guard(answer->lock);
                answer->connected = true;
                answer->given.notify_one();
            }
            T value = question(bus, error);
            release(bus);
            const std::lock_guard guard(answer->lock);
            answer->value = std::move(value);
            answer->given.notify_one();
        }).detach();
    } catch (const std::system_error &) {
        return {}; // no thread to ask on
    }
    std::unique_lock guard(answer->lock);
    answer->given.wait_for(guard, timeout, [&answer] { return answer->value.has_value(); });
    return {answer->value, answer->connected};
}

} // namespace SessionBus
