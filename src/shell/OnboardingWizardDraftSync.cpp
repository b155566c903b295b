// The wizard's saved draft: written after every change once its owner is known, restored
// once for that owner, and its restored company picks checked against the server.
#include "shell/OnboardingWizardViewModel.h"

#include "onboarding/OnboardingWizardDraftPolicy.h"
#include "onboarding/OnboardingWizardDraftStore.h"
#include "state/AppState.h"
#include "companies/CompanyEndpoints.h"

#include <algorithm>

namespace Policy = OnboardingWizardDraftPolicy;

namespace {

// QSet iterates in no fixed order. Sorting gives the same picks the same list in each draft.
QList<qint64> sortedIds(const QSet<qint64> &ids)
{
    QList<qint64> out(ids.cbegin(), ids.cend());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// Rewrites the whole draft from the wizard's members and the store. It returns quietly before
// start(), when the policy forbids a form draft, or while the owner is unknown, so change handlers
// can call it without checking anything first.
void OnboardingWizardViewModel::persistDraft()
{
    if (!m_started)
        return;
    if (!Policy::shouldPersistFormDraft(m_useFormFlow, m_store.voiceV3Enabled(), m_store.featureFlagsLoaded(),
                                        m_flagLoadTimedOut, m_completedViaVoice, m_completedViaForm))
        return;
    // A draft is not written without an account to bind it to. accountSynced() calls here again
    // after each sync, by which time the owner may be known.
    const std::optional<qint64> owner = m_store.onboardingDraftOwnerAccountId();
    if (!owner)
        return;
    OnboardingWizardDraft draft;
    draft.accountId = owner;
    draft.stepRawValue = OnboardingSteps::rawValue(m_currentStep);
    draft.wantedJobFunctions = wantedJobFunctionList();
    draft.includesFullTime = m_modalitySelection.includesFullTime;
    draft.includesInternships = m_modalitySelection.includesInternships;
    draft.internshipLevels = internshipLevelList();
    draft.locationFilterRawValue = locationFilterName();
    draft.needsSponsorship = m_needsSponsorship;
    draft.notificationFrequency = m_notificationFrequency;
    draft.notificationsFavoritesOnly = m_notificationsFavoritesOnly;
    draft.favoritesDailyDigest = m_favoritesDailyDigest;
    // The values above are stored even if the user never confirmed them. These flags tell
    // restoreAnswers() which ones may replace the saved preferences.
    draft.rolesSelectionConfirmed = m_rolesSelectionConfirmed;
    draft.modalitySelectionConfirmed = m_modalitySelectionConfirmed;
    draft.locationSelectionConfirmed = m_locationSelectionConfirmed;
    draft.workAuthorizationSelectionConfirmed = m_workAuthorizationSelectionConfirmed;
    draft.notificationSelectionConfirmed = m_notificationSelectionConfirmed;
    draft.selectedCompanies =
        Policy::persistableSelectedCompanies(m_store.onboardingSelectedCompanies(), m_store.onboardingFavoritedCompanyIds(),
                                             m_store.onboardingPendingFavoriteCompanyIds());
    draft.favoritedCompanyIds = sortedIds(m_store.onboardingFavoritedCompanyIds());
    draft.pendingUnfavoriteCompanyIds = sortedIds(m_store.onboardingPendingUnfavoriteCompanyIds());
    draft.requestedCompanyNames = m_store.onboardingDreamCompanyNames();
    draft.companySelectionInitialized = m_companySelectionInitialized;
    // Without an answer the three fields keep the draft's defaults and the confirmed flag below is
    // false, which makes restoreAnswers() reset m_experienceAnswer.
    if (m_experienceAnswer) {
        draft.candidateExperienceYears = m_experienceAnswer->years;
        draft.experienceFilterVersion = m_experienceAnswer->filterVersion;
        draft.experienceFilterActive = m_experienceAnswer->filterActive;
    }
    draft.experienceSelectionConfirmed = m_experienceAnswer.has_value();
    m_store.makeOnboardingWizardDraftStore().save(draft);
    m_hasAccountBoundDraft = true;
}

// Brings a stored draft into both the wizard and the store. loadInitialAnswers() restores only the
// wizard's answers, so the company and experience state waits for this call from start() or
// accountSynced(). m_didApplyDraftedAppState tells the policy that it has been done.
void OnboardingWizardViewModel::applyRestoredDraftToAppStateIfNeeded()
{
    OnboardingWizardDraftStore store = m_store.makeOnboardingWizardDraftStore();
    const std::optional<OnboardingWizardDraft> draft = store.load();
    m_hasAccountBoundDraft = draft && draft->accountId;
    if (!draft)
        return;
    // Ownership alone doesn't decide: while the account is unknown, a draft that isn't owned yet
    // is left in place, as it may turn out to belong to the account that appears.
    const bool owns = m_store.ownsOnboardingDraft(*draft);
    if (m_store.onboardingDraftOwnerAccountId() && !owns) {
        // Another account's (or nobody's) draft never reaches this account.
        store.clear();
        m_hasAccountBoundDraft = false;
        return;
    }
    if (!Policy::shouldApplyRestoredOnboardingDraft(m_didApplyDraftedAppState, m_deps.isUnitTestHost, owns,
                                                    draft->formStep().has_value()))
        return;
    m_didApplyDraftedAppState = true;
    // restoreAnswers() assigns m_currentStep directly and bypasses setCurrentStep(). The step
    // before it is remembered so that a change can still be handled below.
    const OnboardingStep before = m_currentStep;
    restoreAnswers(*draft);
    m_store.applyOnboardingDraftCompanyState(*draft);
    m_store.applyOnboardingDraftExperienceState(*draft);
    reconcileRestoredCompanyStateIfNeeded(draft);
    // Only now, so the rewrite it makes keeps the restored picks.
    if (m_started && m_currentStep != before)
        handleCurrentStepChange(m_currentStep);
}

// The order matters. Unconfirmed answers take the synced values first, the draft then goes over
// them, and the step is resolved from the result. persistDraft() comes last because the calls
// before it load the stored draft, which an earlier write would have replaced.
void OnboardingWizardViewModel::accountSynced()
{
    reconcileUnconfirmedSelectionsAfterAccountSync();
    m_hasReconciledInitialAccountSync = true;
    applyRestoredDraftToAppStateIfNeeded();
    reapplyRestoredExperienceAfterAccountSyncIfNeeded();
    reconcileRestoredCompanyStateIfNeeded(std::nullopt);
    syncCurrentStepWithFlow();
    persistDraft();
    settle();
}

// Only answers the user hasn't confirmed follow the synced preferences. Modality and internship
// levels share one flag because they are answered on the same step.
void OnboardingWizardViewModel::reconcileUnconfirmedSelectionsAfterAccountSync()
{
    const JobPreferences &p = m_store.preferences();
    if (!m_rolesSelectionConfirmed)
        m_wantedJobFunctions = QSet<QString>(p.wantedJobFunctions.cbegin(), p.wantedJobFunctions.cend());
    if (!m_modalitySelectionConfirmed) {
        m_modalitySelection = OnboardingModalitySelection::fromPersistedModality(p.jobModality);
        m_internshipLevels = QSet<QString>(p.internshipLevels.cbegin(), p.internshipLevels.cend());
    }
    if (!m_locationSelectionConfirmed)
        m_locationFilter = p.locationFilter();
    if (!m_workAuthorizationSelectionConfirmed)
        m_needsSponsorship = p.needsSponsorship;
    if (!m_notificationSelectionConfirmed) {
        m_notificationFrequency = p.notificationFrequency;
        m_notificationsFavoritesOnly = p.notificationsFavoritesOnly;
        m_favoritesDailyDigest = p.favoritesDailyDigest;
        // The synced preferences may still ask for favourites-only alerts although the favourites
        // were found to be empty. A synced true is turned back to false here, otherwise each sync
        // would undo reconcileFavoriteScope().
        if (m_hasAuthoritativeEmptyFavoriteScope) {
            m_notificationsFavoritesOnly = false;
            m_favoritesDailyDigest = false;
        }
    }
}

// The sync has just stored the server's preferences; the draft's answer goes back over them.
void OnboardingWizardViewModel::reapplyRestoredExperienceAfterAccountSyncIfNeeded()
{
    if (!m_store.featureFlagsLoaded() || m_deps.isUnitTestHost)
        return;
    const std::optional<OnboardingWizardDraft> draft = m_store.makeOnboardingWizardDraftStore().load();
    if (draft && m_store.ownsOnboardingDraft(*draft) && draft->formStep())
        m_store.applyOnboardingDraftExperienceState(*draft);
}

// Given a draft, replaces the set of picks to check and drops any check under way. Given nullopt,
// it only tries to start a check for the ids still pending.
void OnboardingWizardViewModel::reconcileRestoredCompanyStateIfNeeded(const std::optional<OnboardingWizardDraft> &draft)
{
    if (m_deps.isUnitTestHost)
        return;
    if (draft) {
        m_reconciliationTask.cancel();
        m_restoredCompanyIds.clear();
        for (const OnboardingDraftCompany &company : draft->selectedCompanies)
            m_restoredCompanyIds.insert(company.id);
        // The last revision belongs to the previous ids. If those were checked at revision 4 and a
        // draft is applied while the store is still at 4, the policy now sees no earlier check.
        m_lastReconciliationRevision.reset();
    }
    // The favourite-companies step checks the favourites itself while it is on screen.
    if (m_currentStep == OnboardingStep::FavoriteCompanies)
        return;
    const int revision = m_store.accountSyncRevision();
    if (!Policy::shouldStartRestoredCompanyReconciliation(!m_restoredCompanyIds.isEmpty(), m_lastReconciliationRevision,
                                                          revision))
        return;
    // Recorded before the request goes out, so that repeated calls during it present the policy
    // with a revision already tried. A failure lets the policy replace the value.
    m_lastReconciliationRevision = revision;
    // The ids, session and revision are captured by value, so the reply is judged against what was
    // asked even if the members change meanwhile.
    m_reconciliationTask.start([self = QPointer(this), session = m_store.onboardingSessionId(), revision,
                                pending = m_restoredCompanyIds](CancellationToken token) {
        return runRestoredCompanyCheck(self, session, revision, pending, std::move(token));
    });
}

QCoro::Task<> OnboardingWizardViewModel::runRestoredCompanyCheck(QPointer<OnboardingWizardViewModel> self,
                                                                  QString sessionId, int revision,
                                                                  QSet<qint64> pending, CancellationToken token)
{
    auto request = CompanyEndpoints::getFavoriteCompanies(*self->m_deps.api, CompanyDiscoveryFilters{}, true);
    const auto reply = co_await request;
    if (!self)
        co_return;
    // A cancelled request can come back as an error too, so the token's state is passed on and the
    // handler ignores it in that case.
    if (!reply) {
        self->handleRestoredCompanyReconciliationFailure(token.isCancelled(), sessionId, revision);
        co_return;
    }
    if (token.isCancelled() || self->m_store.onboardingSessionId() != sessionId)
        co_return;
    // The request went through but the server reported no success. Cancellation is already ruled
    // out here, hence the plain false.
    if (!reply.value().success) {
        self->handleRestoredCompanyReconciliationFailure(false, sessionId, revision);
        co_return;
    }
    QList<CompanyListItem> favorites;
    for (const APICompany &company : reply.value().companies)
        favorites.append(CompanyListItem(company));
    // The ids are cleared only after a successful reply. Their emptiness is one of the inputs
    // canFinishOnboarding() gives the policy, so a failed check can keep the form path from
    // finishing.
    self->m_store.reconcileRestoredOnboardingCompanies(pending, favorites);
    self->m_restoredCompanyIds.clear();
    self->m_reconciliationTask.cancel();
    self->settle();
}

void OnboardingWizardViewModel::handleRestoredCompanyReconciliationFailure(bool wasCancelled, const QString &sessionId,
                                                                           int revision)
{
    if (wasCancelled || m_store.onboardingSessionId() != sessionId)
        return;
    // The policy chooses which revision to remember after a failure. m_restoredCompanyIds stays
    // untouched, so the picks remain pending for another attempt.
    m_lastReconciliationRevision = Policy::reconciliationRevisionAfterFailure(m_lastReconciliationRevision, revision);
    m_reconciliationTask.cancel();
    settle();
}

// Runs for step changes once the wizard has started. Entering the favourite-companies step stops
// the background check, and moving to another step tries it again if ids are still pending. The
// final persistDraft() is what saves the new step.
void OnboardingWizardViewModel::handleCurrentStepChange(OnboardingStep step)
{
    if (step != OnboardingStep::FavoriteCompanies) {
        reconcileRestoredCompanyStateIfNeeded(std::nullopt);
    } else {
        m_reconciliationTask.cancel();
        m_lastReconciliationRevision = Policy::reconciliationRevisionAfterEnteringFavoriteStep(
            !m_restoredCompanyIds.isEmpty(), m_lastReconciliationRevision);
    }
    persistDraft();
}

void OnboardingWizardViewModel::clearOnboardingDraft()
{
    // The stored draft and the flag have to go together, because showsFlagGate() would otherwise
    // still reckon with a draft bound to an account.
    m_store.makeOnboardingWizardDraftStore().clear();
    m_hasAccountBoundDraft = false;
}

void OnboardingWizardViewModel::reconcileFavoriteScope(const QList<CompanyListItem> &authoritativeFavorites)
{
    // The list given by the alerts step settles the restored picks in the same way as a reply to
    // runRestoredCompanyCheck(), so the pending ids can be dropped.
    m_store.reconcileRestoredOnboardingCompanies(m_restoredCompanyIds, authoritativeFavorites);
    m_restoredCompanyIds.clear();
    // Remembered beyond this call because a later account sync may bring the favourites-only
    // settings back.
    m_hasAuthoritativeEmptyFavoriteScope = authoritativeFavorites.isEmpty();
    if (m_hasAuthoritativeEmptyFavoriteScope) {
        // Favourite-only alerts make no sense without favourites; the answer stays unconfirmed.
        m_notificationsFavoritesOnly = false;
        // Assigned directly because the setters would mark the notification answer as confirmed.
        m_favoritesDailyDigest = false;
        persistDraft();
    }
    settle();
}
