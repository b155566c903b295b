#pragma once

#include "preferences/JobPreferences.h"
#include "auth/PelloraUserResponse.h"
#include "net/APIError.h"
#include "core/Cancellation.h"
#include "core/Result.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class AppState;

// Ties the application store to the signed-in account. Registering an account decides
// whether an onboarding completion stored on this machine belongs to it: it is adopted,
// restored or, for another account, discarded with all local preference state. The
// backend sync fetches the account and applies its id, feature gates, tour version,
// onboarding state and saved preferences.
//
// Part of the application store: main thread only.
class BackendSync
{
public:
    using CurrentUserFetcher = std::function<QCoro::Task<Result<PelloraUserResponse, APIError>>()>;

    BackendSync(AppState &store, CurrentUserFetcher currentUserFetcher);

    void registerAuthenticatedAccount(qint64 accountId);
    // Whether the caller may treat the account as ready. Never fails: a failed fetch, no
    // session, an unsuccessful reply, cancellation or a sign-out meanwhile give false and
    // change nothing. With `requiringServerOnboardingCompletion` only a server that
    // reports a completed onboarding gives true.
    QCoro::Task<bool> syncFromBackend(bool requiringServerOnboardingCompletion,
                                      CancellationToken token = CancellationToken::none());
    void resolveOnboardingUnknown(bool afterSuccessfulBackendSync);
    // True when no completion is stored or its owner is the signed-in account; a
    // completion that cannot be this account's is discarded.
    bool hasVerifiedPendingCompletionOwner();
    // The server's saved preferences as a local record, laid over the current one.
    JobPreferences serverDiscoveryPreferences(const PelloraUserPreferences &server) const;

private:
    QCoro::Task<std::optional<PelloraUserResponse>> fetchCurrentUser();
    // `heldRevision`: the revision of the store's server copy when the account was asked for.
    void applyAccount(const PelloraUser &user, std::optional<bool> wasOnboarded, qint64 heldRevision);
    // Whether the account's copy is older than a server copy that came in while it was fetched.
    bool supersededWhileFetching(const JobPreferences &server, qint64 heldRevision) const;
    void hydrateVerifiedPendingServerCompletion();
    void discardPendingServerCompletionForAccountMismatch();
    void reconcileServerResolvedFeatureTutorial(qint64 accountId, bool wasLocallyOnboarded);
    void raiseFeatureTutorialVersionSeen(qint64 accountId);
    void advanceAccountSyncRevision();
    static JobPreferences preferencesApplyingServerDiscoveryMetadata(const PelloraUserPreferences &server,
                                                                     JobPreferences preferences);

    AppState &m_store;
    CurrentUserFetcher m_currentUserFetcher;
};
