/*
 * Keeps the first outcome offered and hands it to whoever awaits it, before or after it arrives.
 */
#include "onboarding/OnboardingCompletionAttemptLatch.h"

#include <QCoroSignal>

bool OnboardingCompletionAttemptLatch::offer(const OnboardingCompletionAttemptTelemetry &telemetry)
{
    if (m_outcome)
        return false;
    // Stored before the signal, because a waiter resumed by it reads m_outcome at once.
    m_outcome = telemetry;
    emit settled();
    return true;
}

QCoro::Task<OnboardingCompletionAttemptTelemetry> OnboardingCompletionAttemptLatch::outcome()
{
    // A settled latch does not signal again, so waiting here after the fact would never end.
    if (!m_outcome) {
        auto settledSignal = qCoro(this, &OnboardingCompletionAttemptLatch::settled);
        co_await settledSignal;
    }
    co_return *m_outcome;
}
