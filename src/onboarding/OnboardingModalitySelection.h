#pragma once

#include "jobs/JobModality.h"

#include <optional>

// The wizard's role-type answer: full-time roles, internships, both or (not yet) neither.
// It maps one to one onto the saved modality, with "neither" as no modality.
struct OnboardingModalitySelection
{
    bool includesFullTime = false;
    bool includesInternships = false;

    static OnboardingModalitySelection fromPersistedModality(std::optional<JobModality> modality);
    std::optional<JobModality> persistedModality() const;

    bool hasSelection() const { return includesFullTime || includesInternships; }
    bool showsInternshipLevels() const { return includesInternships; }
    // `All` clears both when both are set and sets both otherwise.
    void toggle(JobModality modality);

    bool operator==(const OnboardingModalitySelection &) const = default;
};
