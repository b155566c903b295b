// The application store's part of the onboarding wizard: the step sequence, the server
// gates' reset, and the saved draft's ownership and restore into the store.
#include "state/AppState.h"

#include "onboarding/OnboardingWizardDraftPolicy.h"

// Worked out anew on each call, so a change of the experience filter gate or of the job modality
// can alter the sequence while the wizard is open.
QList<OnboardingStep> AppState::activeOnboardingSteps(OnboardingAnalyticsFlow flow) const
{
    return OnboardingSteps::steps(flow, m_candidateExperienceFilterAvailable, m_preferences.jobModality);
}

// Turning off the experience filter gate also feeds into activeOnboardingSteps.
void AppState::resetServerFeatureGates()
{
    setVoiceV3Enabled(false);
    setVoiceJobAssistantEnabled(false);
    setCandidateExperienceFilterAvailable(false);
}

OnboardingWizardDraftStore AppState::makeOnboardingWizardDraftStore() const
{
    return OnboardingWizardDraftStore(*m_userDefaults);
}

// Both account ids must be known and equal. A draft without an account, or a store without an
// owner, counts as not owned.
bool AppState::ownsOnboardingDraft(const OnboardingWizardDraft &draft) const
{
    const std::optional<qint64> owner = onboardingDraftOwnerAccountId();
    return owner && draft.accountId && *owner == *draft.accountId;
}

void AppState::applyOnboardingDraftCompanyState(const OnboardingWizardDraft &draft)
{
    QList<CompanyListItem> companies;
    for (const OnboardingDraftCompany &company : draft.selectedCompanies)
        companies.append(company.asCompanyListItem());
    // Replaces the store's company state instead of adding to it; the id lists become sets, so
    // duplicates collapse.
    setOnboardingSelectedCompanies(companies);
    setOnboardingFavoritedCompanyIds(QSet<qint64>(draft.favoritedCompanyIds.cbegin(), draft.favoritedCompanyIds.cend()));
    setOnboardingPendingUnfavoriteCompanyIds(
        QSet<qint64>(draft.pendingUnfavoriteCompanyIds.cbegin(), draft.pendingUnfavoriteCompanyIds.cend()));
    setOnboardingDreamCompanyNames(draft.requestedCompanyNames);
}

void AppState::applyOnboardingDraftExperienceState(const OnboardingWizardDraft &draft)
{
    // No value means the draft has nothing to apply, and the preferences stay untouched.
    if (const auto preferences = OnboardingWizardDraftPolicy::preferencesApplyingExperience(draft, m_preferences))
        updatePreferences(*preferences, false, false);
}

void AppState::reconcileRestoredOnboardingCompanies(const QSet<qint64> &restoredCompanyIds,
                                                    const QList<CompanyListItem> &authoritativeFavorites)
{
    const QList<CompanyListItem> reconciled = OnboardingWizardDraftPolicy::reconciledSelectedCompanies(
        m_onboardingSelectedCompanies, restoredCompanyIds, authoritativeFavorites);
    // Starts from the restored ids and removes the survivors: with {1, 2, 3} restored and 1 and 3
    // kept, 2 is dropped and loses its favorite mark. Favorites that did not come from the draft
    // are never affected.
    QSet<qint64> dropped = restoredCompanyIds;
    for (const CompanyListItem &company : reconciled)
        dropped.remove(company.id);
    setOnboardingSelectedCompanies(reconciled);
    if (!dropped.isEmpty())
        modifyOnboardingFavoritedCompanyIds([&](QSet<qint64> &ids) { ids.subtract(dropped); });
}
