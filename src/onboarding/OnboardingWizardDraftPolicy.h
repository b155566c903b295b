#pragma once

#include "onboarding/OnboardingStep.h"
#include "onboarding/OnboardingWizardDraft.h"
#include "companies/CompanyListItem.h"
#include "preferences/JobPreferences.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The decisions of the wizard's draft handling, step gating and completion guard, as pure
// functions of the values the wizard holds.
namespace OnboardingWizardDraftPolicy {

bool shouldApplyRestoredOnboardingDraft(bool didApplyDraftedAppState, bool isUITest, bool ownsDraft,
                                        bool hasFormStep);
bool shouldStartRestoredCompanyReconciliation(bool hasPendingCompanyIds, std::optional<int> lastAttemptedRevision,
                                              int accountSyncRevision);
// A failed check of the revision last attempted forgets it, so the next trigger retries.
std::optional<int> reconciliationRevisionAfterFailure(std::optional<int> lastAttemptedRevision, int failedRevision);
std::optional<int> reconciliationRevisionAfterEnteringFavoriteStep(bool hasPendingCompanyIds,
                                                                   std::optional<int> lastAttemptedRevision);
// Only the form flow on screen, before either flow completed, keeps a draft.
bool shouldPersistFormDraft(bool useFormFlow, bool voiceV3Enabled, bool featureFlagsLoaded, bool flagLoadTimedOut,
                            bool completedViaVoice, bool completedViaForm);
bool shouldProcessCompletionResult(bool isCancelled, const QString &expectedSessionID,
                                   const QString &currentSessionID);
bool shouldSeedFavoriteCompanies(bool selectionInitialized, int selectedCompanyCount, bool favoritesLoaded);
// Whether the flag gate covers a form-flow step until the gates or the role type are known.
bool shouldDeferGatedExperienceStep(OnboardingStep restored, bool includesFullTime, bool modalitySelectionConfirmed,
                                    bool accountPreferencesReconciled, bool featureFlagsLoaded,
                                    bool flagLoadTimedOut);
OnboardingStep resolvedRestoredStep(OnboardingStep restored, const QList<OnboardingStep> &availableSteps,
                                    bool includesFullTime, bool featureFlagsLoaded, bool flagLoadTimedOut);
// An unsettled role type is not left on the resume step after the gate gave up.
OnboardingStep stepAfterModalityReconciliation(OnboardingStep step, bool modalitySelectionConfirmed,
                                               bool accountPreferencesReconciled, bool flagLoadTimedOut);
bool canCompleteFormAfterNotificationStep(bool notificationSelectionConfirmed, bool accountPreferencesReconciled,
                                          bool favoriteCompaniesReconciled);
// A draft bound to an account waits until the signed-in account is known.
bool shouldDeferOnboardingDraftForOwnership(bool hasAccountBoundDraft, std::optional<qint64> authenticatedAccountId);

// The preferences with the draft's confirmed experience answer; none when the draft holds
// no confirmed answer.
std::optional<JobPreferences> preferencesApplyingExperience(const OnboardingWizardDraft &draft,
                                                            const JobPreferences &preferences);

// Restored picks replaced by the server's copy (the later of two with one id) or dropped
// when the server no longer lists them; other picks stay as they are.
QList<CompanyListItem> reconciledSelectedCompanies(const QList<CompanyListItem> &current,
                                                   const QSet<qint64> &restoredCompanyIds,
                                                   const QList<CompanyListItem> &authoritativeFavorites);
// The favourited picks, in order, saved as favourites.
QList<OnboardingDraftCompany> persistableSelectedCompanies(const QList<CompanyListItem> &selected,
                                                           const QSet<qint64> &favoritedIds,
                                                           const QSet<qint64> &pendingFavoriteIds);

// "years.version.active.companySelectionInitialized.experienceSelectionConfirmed"; its
// change rewrites the draft.
QString draftPersistFingerprint(const JobPreferences &preferences, bool companySelectionInitialized,
                                bool experienceSelectionConfirmed);

} // namespace OnboardingWizardDraftPolicy
