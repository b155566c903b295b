#pragma once

#include <QString>

// Whether the desktop offers a Secret Service at all: the name "org.freedesktop.secrets" on
// the session bus, owned now or started on demand by the bus. Some desktops run none (a bare
// window manager, a remote session, a container); there the application keeps its secrets
// in memory for the run instead of refusing every sign-in. A keyring that is there but
// locked, refused or failing is not "absent": that keeps the Secret Service path and its
// own messages.
struct SecretServicePresence
{
    enum class State { Provided, Absent };

    State state = State::Provided;
    // Why it counts as absent, for the log; empty when provided.
    QString reason;

    bool isAbsent() const { return state == State::Absent; }

    // Asks the session bus once; never starts the service and never asks the user. A bus
    // that answers with an error, or late, counts as providing it, so that a passing fault of
    // the bus never drops a keyring the user has. A bus that cannot be reached, or that the
    // start found silent (SessionBus::settle), counts as having none.
    static SecretServicePresence onSessionBus();
    // The same on the bus at a D-Bus address ("unix:path=…").
    static SecretServicePresence onBusAt(const QString &address);

    // The bus daemon answers in about a millisecond.
    static constexpr int answerTimeoutMs = 300;
    static SecretServicePresence provided() { return {State::Provided, {}}; }
    static SecretServicePresence absent(QString reason) { return {State::Absent, std::move(reason)}; }
};
