#pragma once

#include "onboarding/OnboardingWizardDraft.h"

#include <QString>

#include <optional>

class UserDefaults;

// The one saved wizard draft, as compact JSON bytes in the settings store. It does not
// judge the owner: callers compare the draft's account with the signed-in one.
class OnboardingWizardDraftStore
{
public:
    explicit OnboardingWizardDraftStore(UserDefaults &defaults) : m_defaults(&defaults) {}

    static QString defaultsKey();

    // None when nothing is stored, the bytes do not decode or the step is not a form
    // step. A value that fails stays stored until the next save or clear.
    std::optional<OnboardingWizardDraft> load() const;
    void save(const OnboardingWizardDraft &draft);
    void clear();

private:
    UserDefaults *m_defaults;
};
