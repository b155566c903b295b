/*
 * Resumes a suspended coroutine through one queued call, so the resumption never runs inside
 * resume() itself.
 */
#include "auth/SignInContinuation.h"

#include <utility>

void SignInContinuation::resume()
{
    if (m_resumeRequested)
        return;
    m_resumeRequested = true;
    QMetaObject::invokeMethod(this, &SignInContinuation::fire, Qt::QueuedConnection);
}

void SignInContinuation::fire()
{
    // Set before resuming, so a wait() that starts after this point does not suspend; with no
    // waiter yet, this flag is all that is left behind.
    m_fired = true;
    // The handle is taken out of the member first, because the resumed coroutine may destroy this
    // object; no member is touched afterwards.
    if (auto waiter = std::exchange(m_waiter, {}))
        waiter.resume();
}
