#pragma once

#include "onboarding/OnboardingCompletionAttemptTelemetry.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

// Settles one completion attempt exactly once: the upload, its timer and the caller's
// cancellation race to offer an outcome, the first offer wins and later ones change
// nothing. Everything runs on the main thread, so a flag is all the guard it needs.
class OnboardingCompletionAttemptLatch : public QObject
{
    Q_OBJECT
public:
    // True when this offer settled the latch.
    bool offer(const OnboardingCompletionAttemptTelemetry &telemetry);
    bool isSettled() const { return m_outcome.has_value(); }
    // The outcome that settled the latch, once there is one.
    QCoro::Task<OnboardingCompletionAttemptTelemetry> outcome();

signals:
    void settled();

private:
    std::optional<OnboardingCompletionAttemptTelemetry> m_outcome;
};
