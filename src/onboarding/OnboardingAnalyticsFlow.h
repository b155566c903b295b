#pragma once

#include <QString>

#include <optional>

// The onboarding flow of the current user, reported with onboarding events; it also picks
// the wizard's step sequence.
enum class OnboardingAnalyticsFlow { Form, Voice };

namespace OnboardingAnalyticsFlows {

QString rawValue(OnboardingAnalyticsFlow flow); // "form", "voice"
std::optional<OnboardingAnalyticsFlow> fromRawValue(QStringView raw);

} // namespace OnboardingAnalyticsFlows
