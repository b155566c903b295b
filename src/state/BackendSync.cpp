/*
 * Fetches the signed-in account and merges it into AppState, and settles which account owns an
 * onboarding completion kept on this device. syncFromBackend registers the account first, which
 * may restore the pending completion or discard it, and only then applies the server's copy. A
 * completion restored in that step ends the sync early, so the preferences just shown are kept.
 * The state worked on belongs to the store, so values needed for comparison are read before the
 * wait and checked again after it.
 */
#include "state/BackendSync.h"
#include "state/PendingVoiceCompletion.h"

#include "auth/AuthEndpoints.h"

#include "state/AppState.h"
#include "core/AppStateKeys.h"
#include "net/APIClient.h"
#include "core/UserDefaults.h"
#include "preferences/BrowseFilterState.h"

#include <QPointer>

namespace {

QSet<ExperienceRange> knownRanges(const QStringList &raw)
{
    QSet<ExperienceRange> ranges;
    for (const QString &value : raw) {
        // Values the enum does not know are dropped and duplicates collapse, so the set can be
        // smaller than the list.
        if (const auto range = ExperienceRanges::fromRawValue(value))
            ranges.insert(*range);
    }
    return ranges;
}

// The ranges of the list, else the older single value, else none.
QSet<ExperienceRange> serverExperienceRanges(const PelloraUserPreferences &server)
{
    // An empty list falls through to the single value, but a list holding only unknown values does
    // not: it gives an empty set.
    if (server.experienceRanges && !server.experienceRanges->isEmpty())
        return knownRanges(*server.experienceRanges);
    if (server.experienceRange)
        return knownRanges({*server.experienceRange});
    return {};
}

} // namespace

BackendSync::BackendSync(AppState &store, CurrentUserFetcher currentUserFetcher)
    : m_store(store), m_currentUserFetcher(std::move(currentUserFetcher))
{
}

// --- account registration ---

void BackendSync::registerAuthenticatedAccount(qint64 accountId)
{
    // Read before the setter below, after which the comparison would always be true.
    const bool confirmedAgain = m_store.currentAuthenticatedAccountId() == accountId;
    m_store.setCurrentAuthenticatedAccountId(accountId);
    if (!m_store.pendingServerCompletionPreferences())
        return;
    const std::optional<qint64> owner = m_store.pendingServerCompletionAccountId();
    if (!owner) {
        // Created in this process before any account was known: it is this account's.
        // Loaded from disk without an owner: nobody can prove it is theirs.
        if (m_store.pendingOwnerVerificationRequired()) {
            discardPendingServerCompletionForAccountMismatch();
            return;
        }
        // An ownerless completion is claimed here; hasVerifiedPendingCompletionOwner would discard
        // it if it met one while an account is signed in.
        m_store.setPendingServerCompletionAccountId(accountId);
        m_store.saveState();
        hydrateVerifiedPendingServerCompletion();
        return;
    }
    if (*owner == accountId) {
        // Read before the flag is cleared. For a completion loaded from disk that still needs
        // verification, the first matching account check finds false and hydrates; the next one
        // finds true and can stop early.
        const bool verifiedBefore = !m_store.pendingOwnerVerificationRequired();
        m_store.setPendingOwnerVerificationRequired(false);
        // Every account check confirms the signed-in account again. Once its completion
        // shows, hydrating again would bring back the bridge the user has left (replacing
        // the main shell or the tour) and put back the completion's preferences over any
        // change made since.
        if (confirmedAgain && verifiedBefore && m_store.isOnboarded() == true)
            return;
        hydrateVerifiedPendingServerCompletion();
        return;
    }
    discardPendingServerCompletionForAccountMismatch();
}

void BackendSync::hydrateVerifiedPendingServerCompletion()
{
    const std::optional<JobPreferences> completion = m_store.pendingServerCompletionPreferences();
    // Works on a copy of the completion and changes nothing while the store does not count as
    // authenticated.
    if (!completion || !m_store.isAuthenticatedForCompletion())
        return;
    m_store.setIsOnboarded(true);
    m_store.setHasPendingOnboardingCompletionBridge(true);
    UserDefaults &defaults = m_store.userDefaults();
    defaults.setValue(AppStateKeys::isOnboarded(), true);
    defaults.setValue(AppStateKeys::onboardingCompletionBridgePending(), true);
    // Shown at once; saving, reseeding and uploading are the completion's business.
    m_store.setPreferences(DiscoveryPreferenceSync::normalizedJobPreferences(*completion));
}

// Puts the store back to a state without any completion, preferences included, because those may
// belong to another account. Running work is cancelled first, so it is told to stop before the
// state it started from is cleared.
void BackendSync::discardPendingServerCompletionForAccountMismatch()
{
    AppState &s = m_store;
    if (s.m_preferencesSyncTask.isActive()) {
        s.m_preferencesSyncTask.cancel();
        // The task is cancelled directly on the member, so the change signal has to be emitted by
        // hand.
        emit s.preferencesSyncTaskChanged();
    }
    s.cancelPendingCompletionRetryOperation();
    s.discoveryPreferenceSync().discardForAccountMismatch();

    s.setPendingServerCompletionPreferences(std::nullopt);
    s.m_pendingServerCompletionBaseline.reset();
    s.m_pendingServerCompletionAccountId.reset();
    s.m_pendingOwnerVerificationRequired = false;
    s.m_pendingCompletionConflictSnapshot.reset();
    s.m_pendingCompletionRetryFailureCount = 0;
    s.m_nextPendingCompletionAttemptAt.reset();

    UserDefaults &defaults = s.userDefaults();
    s.setHasPendingOnboardingCompletionBridge(false);
    // None means unknown, which is different from false: the next account reply or
    // resolveOnboardingUnknown settles it.
    s.setIsOnboarded(std::nullopt);
    defaults.remove(AppStateKeys::isOnboarded());
    defaults.remove(AppStateKeys::onboardingCompletionBridgePending());

    s.setPreferences(JobPreferences());
    // Replaced without confirming anything, so nothing is announced.
    s.m_hasConfirmedDiscoverySnapshot = false;
    // Must follow the reset above, so that the authoritative copy and the shown preferences start
    // out equal.
    s.m_authoritativeDiscoveryPreferences = s.preferences();
    BrowseFilterState::shared().seedFromPreferences(s.preferences(), true, true);

    // The stored copies go as well, otherwise a later start could load the discarded completion
    // again.
    for (const QString &key : {AppStateKeys::preferences(), AppStateKeys::pendingServerCompletionEnvelope(),
                               AppStateKeys::pendingServerCompletionPreferences(),
                               AppStateKeys::pendingServerCompletionBaseline()}) {
        defaults.remove(key);
    }
}

// Not a plain query: a mismatch discards the completion before false is returned. With nothing
// pending there is nothing to prove and the answer is true.
bool BackendSync::hasVerifiedPendingCompletionOwner()
{
    if (!m_store.pendingServerCompletionPreferences())
        return true;
    const std::optional<qint64> signedIn = m_store.currentAuthenticatedAccountId();
    const std::optional<qint64> owner = m_store.pendingServerCompletionAccountId();
    // Nobody is signed in to compare with yet, so the completion is kept and only the answer is
    // no.
    if (m_store.pendingOwnerVerificationRequired() && !signedIn)
        return false;
    if (!signedIn && !owner)
        return true;
    if (signedIn && owner && *signedIn == *owner)
        return true;
    // Reached when the ids differ, such as owner 7 with account 9 signed in, or when just one of
    // the two is known.
    discardPendingServerCompletionForAccountMismatch();
    return false;
}

// --- backend sync ---

QCoro::Task<bool> BackendSync::syncFromBackend(bool requiringServerOnboardingCompletion, CancellationToken token)
{
    QPointer<AppState> store(&m_store);
    // Taken before the registration below, which can turn it to true. That change is how a
    // completion restored during this call is recognised.
    const std::optional<bool> wasOnboarded = m_store.isOnboarded();
    const int resetGeneration = m_store.resetGeneration();
    const qint64 heldRevision = m_store.authoritativeDiscoveryPreferences().discoveryPreferenceRevision;
    auto fetchTask = fetchCurrentUser();
    const std::optional<PelloraUserResponse> response = co_await fetchTask;
    // The store pointer is tested first, since m_store refers to a destroyed object once it is
    // gone. A changed reset generation means the reply was asked for by a state that no longer
    // exists.
    if (!store || !response || token.isCancelled() || m_store.resetGeneration() != resetGeneration)
        co_return false;
    if (!response->success || !response->user)
        co_return false;
    const PelloraUser &user = *response->user;
    // Affects only the returned value: an account that has not finished onboarding is still
    // registered and applied when the caller requires completion.
    const bool ready = user.onboardingCompleted == true || !requiringServerOnboardingCompletion;

    registerAuthenticatedAccount(user.id);
    m_store.setCurrentFeatureTutorialAccountId(user.id);
    raiseFeatureTutorialVersionSeen(user.id);
    m_store.applyServerFeatureGates(user);
    m_store.setFeatureFlagsLoaded(true);

    // A locally completed onboarding just restored: its upload is still pending, so the
    // server's older preferences must not replace it.
    if (m_store.isOnboarded() == true && wasOnboarded != true) {
        // The revision moves on this path too, so a restored completion still counts as an account
        // sync; a failed fetch leaves it unchanged.
        advanceAccountSyncRevision();
        co_return ready;
    }
    applyAccount(user, wasOnboarded, heldRevision);
    co_return ready;
}

QCoro::Task<std::optional<PelloraUserResponse>> BackendSync::fetchCurrentUser()
{
    if (m_currentUserFetcher) {
        // Copied into the coroutine so the callable stays alive while its task is suspended,
        // whatever happens to the member.
        const CurrentUserFetcher fetcher = m_currentUserFetcher;
        auto fetchTask = fetcher();
        const auto fetched = co_await fetchTask;
        if (!fetched.ok())
            co_return std::nullopt;
        co_return fetched.value();
    }
    QPointer<APIClient> client(&m_store.apiClient());
    // Without a sign-in no request is made; the caller sees the same empty result as for a failed
    // one.
    if (!client->isAuthenticated())
        co_return std::nullopt;
    auto fetchTask = AuthEndpoints::getCurrentUser(*client);
    const auto fetched = co_await fetchTask;
    if (!fetched.ok())
        co_return std::nullopt;
    co_return fetched.value();
}

void BackendSync::applyAccount(const PelloraUser &user, std::optional<bool> wasOnboarded, qint64 heldRevision)
{
    const JobPreferences server = serverDiscoveryPreferences(user.preferences);
    if (user.onboardingCompleted == true) {
        m_store.setIsOnboarded(true);
        // Onboarded by whatever path: a kept voice save would only overwrite what the
        // account holds now.
        PendingVoiceCompletion::drop(m_store.userDefaults());
        reconcileServerResolvedFeatureTutorial(user.id, wasOnboarded == true);
    } else if (user.onboardingCompleted == false && !m_store.isOnboarded()) {
        // A server "false" only fills in an unknown state. A local true stays, and a reply without
        // the field changes nothing.
        m_store.setIsOnboarded(false);
    }
    if (!supersededWhileFetching(server, heldRevision))
        m_store.adoptAuthoritativeDiscoveryPreferences(server, true, false);
    // Advances even when the server's preferences were passed over as superseded.
    advanceAccountSyncRevision();
}

bool BackendSync::supersededWhileFetching(const JobPreferences &server, qint64 heldRevision) const
{
    // A save answered while the account was being fetched moved the store past the account's
    // copy, which would undo it. A copy lower than one the store held before it asked is
    // taken as usual: the server's record went back.
    const qint64 held = m_store.authoritativeDiscoveryPreferences().discoveryPreferenceRevision;
    // If the store held 5 before the fetch and a save raised it to 6, a copy at 5 is passed over
    // and one at 6 is taken. If the store stayed at 5, a copy at 4 is taken.
    return held > heldRevision && server.discoveryPreferenceRevision < held;
}

void BackendSync::reconcileServerResolvedFeatureTutorial(qint64 accountId, bool wasLocallyOnboarded)
{
    m_store.setCurrentFeatureTutorialAccountId(accountId);
    raiseFeatureTutorialVersionSeen(accountId);
    // Onboarding finished elsewhere: the tour counts as seen there.
    if (!wasLocallyOnboarded && !m_store.hasPendingOnboardingCompletionBridge())
        m_store.setFeatureTutorialCompleted(true);
}

void BackendSync::raiseFeatureTutorialVersionSeen(qint64 accountId)
{
    const int seen = m_store.featureTutorialVersionSeen();
    // The version only rises: with 2 in memory and 3 stored for the account it becomes 3; with 1
    // stored nothing is set.
    const int version = std::max(seen, m_store.persistedFeatureTutorialVersion(accountId));
    if (version != seen)
        m_store.setFeatureTutorialVersionSeen(version);
}

void BackendSync::advanceAccountSyncRevision()
{
    // Added as unsigned because signed overflow is undefined. After 2147483647 the value wraps to
    // -2147483648, so compare revisions for change, not for order.
    m_store.setAccountSyncRevision(int(unsigned(m_store.accountSyncRevision()) + 1u));
}

void BackendSync::resolveOnboardingUnknown(bool afterSuccessfulBackendSync)
{
    // Only an unknown state becomes false; a known one stays, and so does an unknown one after a
    // failed sync.
    if (afterSuccessfulBackendSync && !m_store.isOnboarded())
        m_store.setIsOnboarded(false);
}

// --- the server's preferences ---

JobPreferences BackendSync::serverDiscoveryPreferences(const PelloraUserPreferences &server) const
{
    const JobPreferences &current = m_store.preferences();
    // Starts from what the store makes of the server's experience data; fields not overwritten
    // below keep the value they have there.
    JobPreferences out = m_store.preferencesApplyingServerCandidateExperience(server);
    out.wantsPM = server.wantsPM;
    out.wantsStrategyOps = server.wantsStrategyOps;
    out.wantsPartnerships = server.wantsPartnerships;
    out.needsSponsorship = server.needsSponsorship;
    out.setLocationFilterValue(server.locationFilter);
    if (server.jobModality) {
        if (const auto modality = JobModalities::fromRawValue(*server.jobModality))
            out.jobModality = *modality;
    }
    // Replaced even when the server names no range, unlike the modality above, which keeps its
    // value when absent or unknown.
    out.experienceRanges = serverExperienceRanges(server);
    // A list that is present but empty is taken as it is; the three booleans only stand in when
    // the list is absent.
    out.wantedJobFunctions = server.wantedJobFunctions.value_or(
        JobPreferences::jobFunctionsFromLegacyBooleans(server.wantsPM, server.wantsStrategyOps, server.wantsPartnerships));

    // Reads the modality after the server's value was applied, so this step has to come after that
    // one.
    const bool internships = JobModalities::includesInternships(out.jobModality);
    // Someone who wants internships and deliberately chose no level keeps that choice, but only
    // while the server sends no levels field; an empty list from the server clears the explicit
    // flag.
    const bool keepsExplicitEmptyChoice =
        internships && current.internshipLevelsExplicitlySet && current.internshipLevels.isEmpty();
    if (server.internshipLevels) {
        out.internshipLevels = *server.internshipLevels;
        out.internshipLevelsExplicitlySet = !server.internshipLevels->isEmpty();
    } else if (!keepsExplicitEmptyChoice) {
        out.internshipLevels.clear();
        out.internshipLevelsExplicitlySet = false;
    }
    // Runs last and wins over both branches above: without internships, even levels sent by the
    // server are dropped.
    if (!internships) {
        out.internshipLevels.clear();
        out.internshipLevelsExplicitlySet = false;
    }

    if (server.favoritesDailyDigest)
        out.favoritesDailyDigest = *server.favoritesDailyDigest;
    if (server.notificationsFavoritesOnly)
        out.notificationsFavoritesOnly = *server.notificationsFavoritesOnly;
    if (server.notificationFrequency)
        out.notificationFrequency = *server.notificationFrequency;
    return preferencesApplyingServerDiscoveryMetadata(server, out);
}

JobPreferences BackendSync::preferencesApplyingServerDiscoveryMetadata(const PelloraUserPreferences &server,
                                                                       JobPreferences preferences)
{
    // An absent list keeps the present filters, while an empty one replaces them.
    if (server.usStates)
        preferences.usStateFilters = JobPreferences::normalizedUSStateCodes(*server.usStates);
    if (server.caProvinces)
        preferences.caProvinceFilters = JobPreferences::normalizedCanadaProvinceCodes(*server.caProvinces);
    // A negative revision becomes 0, and an absent one leaves the number passed in.
    // supersededWhileFetching compares the result.
    if (server.discoveryPreferenceRevision)
        preferences.discoveryPreferenceRevision = std::max(*server.discoveryPreferenceRevision, 0);
    return preferences;
}
