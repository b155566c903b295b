/*
 * Keeps one draft as encoded bytes under a single settings key, which load, save and clear share;
 * a save replaces the draft before it.
 */
#include "onboarding/OnboardingWizardDraftStore.h"

#include "core/AppStateKeys.h"
#include "core/UserDefaults.h"

QString OnboardingWizardDraftStore::defaultsKey()
{
    return AppStateKeys::onboardingWizardDraft();
}

std::optional<OnboardingWizardDraft> OnboardingWizardDraftStore::load() const
{
    // An absent key ends here, so decode only sees a value that was stored.
    if (!m_defaults->contains(defaultsKey()))
        return std::nullopt;
    std::optional<OnboardingWizardDraft> draft = OnboardingWizardDraft::decode(m_defaults->dataValue(defaultsKey()));
    if (!draft || !draft->formStep())
        return std::nullopt;
    return draft;
}

void OnboardingWizardDraftStore::save(const OnboardingWizardDraft &draft)
{
    m_defaults->setValue(defaultsKey(), draft.encode());
}

void OnboardingWizardDraftStore::clear()
{
    m_defaults->remove(defaultsKey());
}
