/*
 * Measures how long loading has gone without a success. The first start or failure fixes the
 * window's beginning, later ones leave it in place, and a success clears it. The failure count is
 * kept alongside but plays no part in the verdict.
 */
#include "shell/AccountLoadRecoveryPolicy.h"

bool AccountLoadRecoveryPolicy::shouldArmDeadline(bool isOnboardingUnknown, bool hasUnresolvedDraftOwnership,
                                                  bool hasPendingServerCompletion)
{
    return isOnboardingUnknown || hasUnresolvedDraftOwnership || hasPendingServerCompletion;
}

void AccountLoadRecoveryPolicy::markLoadStarted(const QDateTime &at)
{
    if (!m_recoveryWindowStartedAt)
        m_recoveryWindowStartedAt = at;
}

void AccountLoadRecoveryPolicy::recordFailure(const QDateTime &at)
{
    ++m_consecutiveFailures;
    markLoadStarted(at);
}

void AccountLoadRecoveryPolicy::recordSuccess()
{
    m_consecutiveFailures = 0;
    m_recoveryWindowStartedAt.reset();
}

// With a 20-second window opened at 12:00:00, a failure at 12:00:15 moves nothing: 19999 ms gives
// false, 20000 ms gives true.
bool AccountLoadRecoveryPolicy::shouldSurfaceFailure(const QDateTime &asOf) const
{
    if (!m_recoveryWindowStartedAt)
        return false;
    // Milliseconds, so that exactly the window counts as lasted.
    return double(m_recoveryWindowStartedAt->msecsTo(asOf)) >= m_failureWindow * 1000.0;
}
