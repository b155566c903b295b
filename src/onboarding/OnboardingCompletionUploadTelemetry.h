#pragma once

#include <QString>

#include <optional>

// The outcome of a whole onboarding completion upload, over all its attempts. On failure
// the request id is the latest any attempt returned, and the reason the last attempt's
// ("failed" when it had none) or "cancelled".
struct OnboardingCompletionUploadTelemetry
{
    bool success = false;
    std::optional<QString> requestId;
    int attempts = 0;
    int durationMs = 0;
    std::optional<QString> failureReason;

    bool operator==(const OnboardingCompletionUploadTelemetry &) const = default;
};
