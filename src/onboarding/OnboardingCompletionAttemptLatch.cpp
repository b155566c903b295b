#include "onboarding/OnboardingCompletionAttemptLatch.h"

#include <QCoroSignal>

bool OnboardingCompletionAttemptLatch::offer(const OnboardingCompletionAttemptTelemetry &telemetry)
{
    if (m_outcome)
        return false;
    m_outcome = telemetry;
    emit settled();
    return true;
}

QCoro::Task<OnboardingCompletionAttemptTelemetry> OnboardingCompletionAttemptLatch::outcome()
{
    if (!m_outcome)
        co_await qCoro(this, &OnboardingCompletionAttemptLatch::settled);
    co_return *m_outcome;
}
