#pragma once

#include <QString>

#include <optional>

// The outcome of one onboarding completion upload attempt. Failure reasons:
// "server_rejected", "conflict", "transport_error", "cancelled", "timeout".
struct OnboardingCompletionAttemptTelemetry
{
    bool success = false;
    std::optional<QString> requestId;
    std::optional<QString> failureReason;

    bool operator==(const OnboardingCompletionAttemptTelemetry &) const = default;
};
