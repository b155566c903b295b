#include "app/AppState.h"

#include "app/AppStateKeys.h"
#include "utilities/UserDefaults.h"
#include "viewmodels/BrowseFilterState.h"

// The steps of the preference queue and the account sync that the onboarding completion
// calls on: normalisation, the owner check of a stored completion with its discard, and the
// smallest forms of the flush and the account re-read. The queue and the account sync own
// the full forms; these keep a completion safe on its own: anything not confirmed by the
// server stays pending and is retried on its schedule.

JobPreferences AppState::normalizedJobPreferences(const JobPreferences &preferences)
{
    JobPreferences normalized = preferences;
    normalized.wantedJobFunctions = JobPreferences::canonicalJobFunctions(preferences.wantedJobFunctions);
    const auto roles = JobPreferences::legacyRoleBooleans(normalized.wantedJobFunctions);
    normalized.wantsPM = roles.wantsPM;
    normalized.wantsStrategyOps = roles.wantsStrategyOps;
    normalized.wantsPartnerships = roles.wantsPartnerships;
    return normalized;
}

QCoro::Task<std::optional<JobPreferences>> AppState::flushPendingPreferenceSync(std::optional<JobPreferences> preferences)
{
    if (preferences) {
        setPreferences(normalizedJobPreferences(*preferences));
        saveState();
    }
    QPointer<AppState> self(this);
    const int generation = m_resetGeneration;
    const PreferencesUploader uploader = preferencesUploader();
    auto upload = uploader(m_preferences, std::nullopt);
    const auto result = co_await upload;
    if (!self || self->m_resetGeneration != generation || !result.ok() || !result.value().success)
        co_return std::nullopt;
    co_return self->m_preferences;
}

QCoro::Task<bool> AppState::syncFromBackend(bool requiringServerOnboardingCompletion)
{
    Q_UNUSED(requiringServerOnboardingCompletion);
    // No account read is made here, so nothing counts as revalidated.
    co_return false;
}

bool AppState::hasVerifiedPendingCompletionOwner()
{
    if (!m_pendingServerCompletionPreferences)
        return true;
    const auto &owner = m_pendingServerCompletionAccountId;
    const auto &signedIn = m_currentAuthenticatedAccountId;
    if (m_pendingOwnerVerificationRequired && !signedIn)
        return false; // wait for the account before judging
    const bool verified = signedIn ? owner == signedIn : !owner;
    if (!verified)
        discardPendingServerCompletionForAccountMismatch();
    return verified;
}

void AppState::discardPendingServerCompletionForAccountMismatch()
{
    if (m_preferencesSyncTask.isActive()) {
        m_preferencesSyncTask.cancel();
        emit preferencesSyncTaskChanged();
    }
    cancelPendingCompletionRetryOperation();

    setPendingServerCompletionPreferences(std::nullopt);
    m_pendingServerCompletionBaseline.reset();
    m_pendingServerCompletionAccountId.reset();
    m_pendingOwnerVerificationRequired = false;
    m_pendingCompletionConflictSnapshot.reset();
    m_pendingCompletionRetryFailureCount = 0;
    m_nextPendingCompletionAttemptAt.reset();

    setHasPendingOnboardingCompletionBridge(false);
    setIsOnboarded(std::nullopt);
    UserDefaults &d = *m_userDefaults;
    d.remove(AppStateKeys::isOnboarded());
    d.remove(AppStateKeys::onboardingCompletionBridgePending());

    // Another account's preferences must not survive into this one.
    setPreferences(JobPreferences());
    m_hasConfirmedDiscoverySnapshot = false;
    m_authoritativeDiscoveryPreferences = m_preferences;
    BrowseFilterState::shared().seedFromPreferences(m_preferences, true, true);

    d.remove(AppStateKeys::preferences());
    d.remove(AppStateKeys::pendingServerCompletionEnvelope());
    d.remove(AppStateKeys::pendingServerCompletionPreferences());
    d.remove(AppStateKeys::pendingServerCompletionBaseline());
}
