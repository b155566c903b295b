/*
 * Passes a callback URL to the single waiting session, and reports false when there is none.
 */
#include "auth/AuthCallbackRouter.h"

#include "auth/WebAuthenticationSession.h"

AuthCallbackRouter &AuthCallbackRouter::shared()
{
    static AuthCallbackRouter router;
    return router;
}

bool AuthCallbackRouter::deliver(const QUrl &url)
{
    return m_waiting && m_waiting->offerCallback(url);
}

void AuthCallbackRouter::beginWaiting(WebAuthenticationSession *session)
{
    if (m_waiting == session)
        return;
    // The new session is stored before the old one is cancelled, so an endWaiting call for the old
    // one cannot remove it.
    if (WebAuthenticationSession *previous = std::exchange(m_waiting, session))
        previous->cancel();
}

void AuthCallbackRouter::endWaiting(WebAuthenticationSession *session)
{
    if (m_waiting == session)
        m_waiting = nullptr;
}
