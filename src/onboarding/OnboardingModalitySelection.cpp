/*
 * Translates between two independent checkboxes and the single saved modality, and applies taps to
 * the checkboxes.
 */
#include "onboarding/OnboardingModalitySelection.h"

OnboardingModalitySelection OnboardingModalitySelection::fromPersistedModality(std::optional<JobModality> modality)
{
    if (!modality)
        return {};
    return {JobModalities::includesFullTime(*modality), JobModalities::includesInternships(*modality)};
}

std::optional<JobModality> OnboardingModalitySelection::persistedModality() const
{
    // Both flags must be tested first; otherwise full-time would match and the internships would
    // be lost.
    if (includesFullTime && includesInternships)
        return JobModality::All;
    if (includesFullTime)
        return JobModality::FullTime;
    if (includesInternships)
        return JobModality::Internship;
    return std::nullopt;
}

void OnboardingModalitySelection::toggle(JobModality modality)
{
    switch (modality) {
    case JobModality::FullTime:
        includesFullTime = !includesFullTime;
        break;
    case JobModality::Internship:
        includesInternships = !includesInternships;
        break;
    case JobModality::All: {
        // Taken before either flag changes, so both get the same new value: from full-time only,
        // the first `All` sets both and the second clears both.
        const bool both = includesFullTime && includesInternships;
        includesFullTime = !both;
        includesInternships = !both;
        break;
    }
    }
}
