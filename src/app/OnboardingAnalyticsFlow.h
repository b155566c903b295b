#pragma once

// The onboarding flow of the current user, reported with onboarding events; it also picks
// the wizard's step sequence.
enum class OnboardingAnalyticsFlow { Form, Voice };
