/*
 * Decides when the wizard restores, saves, reconciles and finishes, with no state of its own: the
 * caller keeps the flags and revisions between calls. The revision functions share one value, the
 * last attempted revision, where none means that a check may start again. The step functions treat
 * a flag load timeout as the end of waiting, so a restored step is held back only while flags or
 * role type may still arrive. The list and preference functions build new values and leave their
 * inputs as they are.
 */
#include "onboarding/OnboardingWizardDraftPolicy.h"

#include "onboarding/CandidateExperience.h"

#include <QHash>

namespace OnboardingWizardDraftPolicy {

bool shouldApplyRestoredOnboardingDraft(bool didApplyDraftedAppState, bool isUITest, bool ownsDraft,
                                        bool hasFormStep)
{
    return ownsDraft && hasFormStep && !didApplyDraftedAppState && !isUITest;
}

bool shouldStartRestoredCompanyReconciliation(bool hasPendingCompanyIds, std::optional<int> lastAttemptedRevision,
                                              int accountSyncRevision)
{
    // An empty optional differs from every int, so a first attempt passes. With last attempt 4,
    // revision 4 is skipped and 5 starts a new check.
    return hasPendingCompanyIds && lastAttemptedRevision != accountSyncRevision;
}

std::optional<int> reconciliationRevisionAfterFailure(std::optional<int> lastAttemptedRevision, int failedRevision)
{
    // A late failure of an older check must not reopen a newer one: with last attempt 5, a failure
    // of 4 keeps 5, and a failure of 5 gives none.
    if (!lastAttemptedRevision || *lastAttemptedRevision == failedRevision)
        return std::nullopt;
    return lastAttemptedRevision;
}

std::optional<int> reconciliationRevisionAfterEnteringFavoriteStep(bool hasPendingCompanyIds,
                                                                   std::optional<int> lastAttemptedRevision)
{
    // Forgetting the revision while ids are pending lets entering the step retry even at an
    // unchanged revision.
    return hasPendingCompanyIds ? std::nullopt : lastAttemptedRevision;
}

bool shouldPersistFormDraft(bool useFormFlow, bool voiceV3Enabled, bool featureFlagsLoaded, bool flagLoadTimedOut,
                            bool completedViaVoice, bool completedViaForm)
{
    if (completedViaVoice || completedViaForm)
        return false;
    if (useFormFlow)
        return true;
    // Without the form flow, a voice flag that is off means nothing until the flags have loaded or
    // the wait has run out.
    return (featureFlagsLoaded || flagLoadTimedOut) && !voiceV3Enabled;
}

bool shouldProcessCompletionResult(bool isCancelled, const QString &expectedSessionID,
                                   const QString &currentSessionID)
{
    return !isCancelled && expectedSessionID == currentSessionID;
}

bool shouldSeedFavoriteCompanies(bool selectionInitialized, int selectedCompanyCount, bool favoritesLoaded)
{
    // A selection that was initialized and then emptied also has count 0; the first test keeps it
    // from being refilled.
    return !selectionInitialized && favoritesLoaded && selectedCompanyCount == 0;
}

bool shouldDeferGatedExperienceStep(OnboardingStep restored, bool includesFullTime, bool modalitySelectionConfirmed,
                                    bool accountPreferencesReconciled, bool featureFlagsLoaded,
                                    bool flagLoadTimedOut)
{
    if (flagLoadTimedOut)
        return false;
    if (restored == OnboardingStep::ExperienceRange)
        return !featureFlagsLoaded;
    if (restored == OnboardingStep::ResumeUpload) {
        const bool known = modalitySelectionConfirmed || accountPreferencesReconciled;
        // Full-time roles can bring in the experience step after this one, and that also depends
        // on the flags, so both must be settled. Without full-time roles that step cannot join,
        // and only the role type has to be known.
        return includesFullTime ? !(featureFlagsLoaded && known) : !known;
    }
    return false;
}

OnboardingStep resolvedRestoredStep(OnboardingStep restored, const QList<OnboardingStep> &availableSteps,
                                    bool includesFullTime, bool featureFlagsLoaded, bool flagLoadTimedOut)
{
    if (availableSteps.contains(restored))
        return restored;
    if (!flagLoadTimedOut && !featureFlagsLoaded) {
        // Until the gates arrive the experience step may still join the list.
        if (restored == OnboardingStep::ExperienceRange)
            return restored;
        if (restored == OnboardingStep::ResumeUpload && includesFullTime)
            return restored;
    }
    if (availableSteps.isEmpty())
        return OnboardingStep::Roles;
    // The experience step closes the list, so when it is gone the last remaining step is the
    // nearest: [Roles, ResumeUpload] gives ResumeUpload. Any other missing step goes back to the
    // start, here Roles.
    return restored == OnboardingStep::ExperienceRange ? availableSteps.constLast() : availableSteps.constFirst();
}

OnboardingStep stepAfterModalityReconciliation(OnboardingStep step, bool modalitySelectionConfirmed,
                                               bool accountPreferencesReconciled, bool flagLoadTimedOut)
{
    if (step == OnboardingStep::ResumeUpload && !modalitySelectionConfirmed && flagLoadTimedOut
        && !accountPreferencesReconciled)
        return OnboardingStep::Modality;
    return step;
}

bool canCompleteFormAfterNotificationStep(bool /*notificationSelectionConfirmed*/, bool accountPreferencesReconciled,
                                          bool favoriteCompaniesReconciled)
{
    return accountPreferencesReconciled && favoriteCompaniesReconciled;
}

bool shouldDeferOnboardingDraftForOwnership(bool hasAccountBoundDraft, std::optional<qint64> authenticatedAccountId)
{
    return hasAccountBoundDraft && !authenticatedAccountId;
}

std::optional<JobPreferences> preferencesApplyingExperience(const OnboardingWizardDraft &draft,
                                                            const JobPreferences &preferences)
{
    if (!draft.experienceSelectionConfirmed || draft.experienceFilterVersion <= 0)
        return std::nullopt;
    JobPreferences out = preferences;
    const std::optional<int> years = CandidateExperience::validated(draft.candidateExperienceYears);
    out.candidateExperienceYears = years;
    out.experienceFilterVersion = draft.experienceFilterVersion;
    // An active filter needs years to work with: if validated returns none, the filter is stored
    // inactive even when the draft says active.
    out.experienceFilterActive = years.has_value() && draft.experienceFilterActive;
    return out;
}

QList<CompanyListItem> reconciledSelectedCompanies(const QList<CompanyListItem> &current,
                                                   const QSet<qint64> &restoredCompanyIds,
                                                   const QList<CompanyListItem> &authoritativeFavorites)
{
    QHash<qint64, qsizetype> byId;
    for (qsizetype i = 0; i < authoritativeFavorites.size(); ++i)
        byId.insert(authoritativeFavorites.at(i).id, i); // the later entry wins
    QList<CompanyListItem> out;
    for (const CompanyListItem &company : current) {
        // The order follows current. With current 1, 2, 3, restored 2 and 3, and favourites
        // holding only 2, the result is 1 and the server's 2. An empty favourites list drops every
        // restored pick, so the list must be loaded before this is called.
        if (!restoredCompanyIds.contains(company.id))
            out.append(company);
        else if (const auto found = byId.constFind(company.id); found != byId.constEnd())
            out.append(authoritativeFavorites.at(*found));
    }
    return out;
}

QList<OnboardingDraftCompany> persistableSelectedCompanies(const QList<CompanyListItem> &selected,
                                                           const QSet<qint64> &favoritedIds,
                                                           const QSet<qint64> &pendingFavoriteIds)
{
    QList<OnboardingDraftCompany> out;
    for (const CompanyListItem &company : selected) {
        if (company.isFavorite || favoritedIds.contains(company.id) || pendingFavoriteIds.contains(company.id))
            out.append(OnboardingDraftCompany::fromCompany(company, true));
    }
    return out;
}

QString draftPersistFingerprint(const JobPreferences &preferences, bool companySelectionInitialized,
                                bool experienceSelectionConfirmed)
{
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    // Years 3, version 1, active, initialized and unconfirmed give "3.1.true.true.false". Missing
    // years become "none", so they differ from 0.
    return QStringList{preferences.candidateExperienceYears ? QString::number(*preferences.candidateExperienceYears)
                                                            : QStringLiteral("none"),
                       QString::number(preferences.experienceFilterVersion),
                       flag(preferences.experienceFilterActive), flag(companySelectionInitialized),
                       flag(experienceSelectionConfirmed)}
        .join(u'.');
}

} // namespace OnboardingWizardDraftPolicy
