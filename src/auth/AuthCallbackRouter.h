#pragma once

#include <QUrl>

class WebAuthenticationSession;

// Where "pellora://" addresses that reach the running instance (from its own command line
// or forwarded by a second launch) meet the one web authentication session that waits for
// them. Only one session waits at a time: a new one cancels the one before. Main thread.
class AuthCallbackRouter
{
public:
    static AuthCallbackRouter &shared();

    // Hands `url` to the waiting session. True when that session took it as its callback;
    // false when no session waits or the address is not its callback, and the caller then
    // treats it as a callback opened from outside.
    bool deliver(const QUrl &url);

    bool hasWaitingSession() const { return m_waiting != nullptr; }

    // Called by the sessions themselves.
    void beginWaiting(WebAuthenticationSession *session);
    void endWaiting(WebAuthenticationSession *session);

private:
    WebAuthenticationSession *m_waiting = nullptr;
};
