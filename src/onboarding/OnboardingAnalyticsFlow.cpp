/*
 * Converts between the onboarding flow and its reported word.
 */
#include "onboarding/OnboardingAnalyticsFlow.h"

namespace OnboardingAnalyticsFlows {

QString rawValue(OnboardingAnalyticsFlow flow)
{
    // Everything but Voice reads as "form", so a further flow would need its own word here.
    return flow == OnboardingAnalyticsFlow::Voice ? QStringLiteral("voice") : QStringLiteral("form");
}

std::optional<OnboardingAnalyticsFlow> fromRawValue(QStringView raw)
{
    for (auto flow : {OnboardingAnalyticsFlow::Form, OnboardingAnalyticsFlow::Voice}) {
        if (raw == rawValue(flow))
            return flow;
    }
    return std::nullopt;
}

} // namespace OnboardingAnalyticsFlows
