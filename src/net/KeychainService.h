#pragma once

#include "net/KeychainStore.h"
#include "net/PersistedAuthEnvelope.h"
#include "net/PersistedAuthTokenPair.h"
#include "net/InstallationIdentitySecureStore.h"
#include "net/SecretServicePresence.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class UserDefaults;

// The application's secret storage: the sign-in envelope shared by every copy of the
// application, the login and logout markers, the older token items, the pending signup
// intent and the installation secrets. Every write of the envelope is a compare-and-swap on
// its storage revision, so a copy never overwrites a sign-in it has not seen. Local latches
// remember a sign-out that could not be published; while one stands, this copy reads no
// tokens, so a sign-out is never undone by reading stale tokens back.
//
// All operations are synchronous, may run on any thread, and never wait on the keyring: its
// store answers from memory (see SecretServiceKeychainStore).
class KeychainService : public InstallationIdentitySecureStore
{
public:
    struct ReadResult
    {
        int status = KeychainStatus::itemNotFound;
        std::optional<PersistedAuthEnvelope> envelope;
    };

    struct ValueResult
    {
        int status = KeychainStatus::itemNotFound;
        std::optional<QString> value;
    };

    // `production` marks the application's own service, whose latch keys are unprefixed.
    KeychainService(QString serviceName, std::shared_ptr<KeychainStore> store, UserDefaults *latchDefaults,
                    std::function<double()> currentTime = {}, bool production = false);
    ~KeychainService() override;

    // The application's service for the configured base URL, created on first use.
    static KeychainService &shared();
    // A service whose items live in memory (`store`, or a new one), named after the
    // configured base URL; what test clients are built with.
    static std::shared_ptr<KeychainService> hermetic(std::shared_ptr<InMemoryKeychainStore> store = {},
                                                     UserDefaults *latchDefaults = nullptr);
    // The store of the application's own service: the one a test set for the process, else
    // the Secret Service, or memory in a unit-test host.
    static std::shared_ptr<KeychainStore> applicationStore();
    // The store of a desktop session: the Secret Service where the session bus provides
    // one (its lock and revision files under `stateDirectory`), else memory for this run.
    static std::shared_ptr<KeychainStore> desktopStore(const SecretServicePresence &presence,
                                                       const QString &stateDirectory);
    // For tests that run the whole application in process (over real sockets, so not as a
    // unit-test host): the store shared() is built on, usually an InMemoryKeychainStore.
    // Only by injection from the test's own code, never chosen from the environment. Must
    // come before the first shared(); false (and no effect) once shared() exists.
    static bool setApplicationStoreForProcess(std::shared_ptr<KeychainStore> store);
    // Service name derived from a base URL.
    static QString serviceName(const QString &baseURL);

    // Accounts.
    static QString authTokenAccount() { return QStringLiteral("pellora_auth_token"); }
    static QString refreshTokenAccount() { return QStringLiteral("pellora_refresh_token"); }
    static QString envelopeAccount() { return QStringLiteral("pellora_auth_envelope_v2"); }
    static QString persistedMarkerAccount() { return QStringLiteral("pellora_auth_tokens_persisted_marker_v1"); }
    static QString logoutMarkerAccount() { return QStringLiteral("pellora_auth_tokens_explicitly_cleared_marker_v1"); }
    static QString pendingSignupIntentAccount() { return QStringLiteral("pellora_pending_signup_intent"); }
    static QStringList migratableAccounts() { return {authTokenAccount(), refreshTokenAccount()}; }

    // Latch keys, passed through defaultsKey().
    static QString explicitlyClearedKey() { return QStringLiteral("pellora_auth_tokens_explicitly_cleared_v1"); }
    static QString pendingLogoutSessionKey()
    {
        return QStringLiteral("pellora_auth_tokens_pending_logout_session_id_v1");
    }
    static QString logoutObservedAtKey() { return QStringLiteral("pellora_auth_tokens_legacy_logout_observed_at_v1"); }
    static QString logoutMarkerClearPendingKey()
    {
        return QStringLiteral("pellora_auth_tokens_logout_marker_clear_pending_v1");
    }
    static QString migrationAttemptedKey() { return QStringLiteral("keychainMigrationAttempted_v1"); }

    const QString &serviceName() const { return m_service; }
    QString installationServiceName() const { return m_service + QStringLiteral(".installation.dmg"); }
    // Seconds since 1970; stamps `createdAt` of every envelope.
    double currentTime() const { return m_currentTime(); }
    UserDefaults &latchDefaults() const { return *m_latch; }
    // False when the secrets live in memory for this run only (no Secret Service): the next
    // start has no sign-in to restore.
    bool keepsSignInAfterQuit() const { return m_store->keepsItemsAfterQuit(); }
    // Whether the keyring has answered, answers now, and has taken every change of the sign-in.
    KeychainStore::Standing standing() const { return m_store->standing(m_service); }
    // Calls `changed` on `context`'s thread when what the keyring holds, or its standing,
    // changes behind this copy's back.
    void onChange(QObject *context, std::function<void()> changed) { m_store->onChange(context, std::move(changed)); }
    // How long the start waits for the keyring's first answer before its first window; a
    // later answer is taken up as a change.
    static constexpr std::chrono::milliseconds startupAnswerBound{300};
    QString defaultsKey(const QString &key) const;

    // Generic items.
    bool save(const QString &value, const QString &account) override;
    // The two token accounts are answered through the envelope and the latches.
    std::optional<QString> load(const QString &account);
    void remove(const QString &account);
    ValueResult readValue(const QString &account);

    // Installation identity items, under installationServiceName(). An item that only an
    // older version wrote under the main service is copied over on first read.
    Result<std::optional<QString>, KeychainError> loadInstallationIdentity(const QString &account) override;
    bool saveInstallationIdentity(const QString &value, const QString &account) override;

    // The envelope.
    ReadResult readAuthEnvelope();
    // Overwrites only when the stored revision equals `expectedRevisionID`.
    bool replaceAuthEnvelope(const PersistedAuthEnvelope &envelope, const QString &expectedRevisionID);
    // The same, with the store's status: itemNotFound when another revision (or none) is
    // stored, interactionNotAllowed while the keyring is locked.
    int replaceAuthEnvelopeStatus(const PersistedAuthEnvelope &envelope, const QString &expectedRevisionID);
    // Adds only when nothing is stored; otherwise reports what is stored.
    ReadResult addAuthEnvelopeIfAbsent(const PersistedAuthEnvelope &envelope);
    // Unconditional write.
    bool saveAuthEnvelope(const PersistedAuthEnvelope &envelope);
    // Publishes a sign-out over what is stored now.
    bool saveSharedLogoutMarker();
    // Publishes a sign-out over `replacing` (the envelope last read), or where none is stored.
    bool saveSharedLogoutMarker(const std::optional<PersistedAuthEnvelope> &replacing);

    // A locked keyring.
    // Whether the stored sign-in, or the keyring a new one is written to, is locked. Never asks.
    bool signInStorageIsLocked();
    // Asks the desktop to unlock it (see KeychainStore::unlock) on a worker thread, so that
    // the windows keep drawing while the desktop's prompt is up; the store's status.
    QCoro::Task<int> unlockSignInStorage();

    // Token pairs.
    // The stored sign-in, or nothing. Never fails. The start-up read: it waits for the keyring's
    // first answer at most startupAnswerBound. When the stored sign-in is locked, the desktop is
    // asked once to unlock it (the user signed in earlier and expects to stay signed in); the
    // answer is not waited for: a sign-in the unlocked keyring shows comes as a change.
    std::optional<PersistedAuthTokenPair> loadPersistedAuthTokenPair(bool migrateLegacy);
    bool savePersistedAuthTokenPair(const QString &accessToken, const QString &refreshToken,
                                    const QString &sessionID, const QString &revisionID);
    bool savePersistedAuthTokenPairIfUnchanged(const QString &accessToken, const QString &refreshToken,
                                               const QString &sessionID, const QString &revisionID,
                                               const std::optional<QString> &expectedRevisionID);
    bool replacePersistedAuthTokenPair(const QString &accessToken, const QString &refreshToken,
                                       const QString &expectedSessionID, const QString &expectedRevisionID,
                                       const QString &replacementRevisionID);

    // Latches.
    // Removes the older token items and publishes the sign-out; when that cannot be written
    // the sign-out is latched here and published by a later retry.
    void deletePersistedAuthTokens(const std::optional<QString> &loggedOutSessionID);
    void retryPendingSharedLogoutMarker();
    void markAuthTokensExplicitlyCleared(bool sharedMarkerPersisted, const std::optional<QString> &loggedOutSessionID);
    void clearLocalLogoutSuppression();
    // Whether a sign-out of this copy still waits to be published. Once a newer sign-in
    // supersedes it, retryPendingSharedLogoutMarker() drops it; until then the stored login is
    // the one signed out of.
    bool hasUnpublishedLogout() const;
    bool authTokenReadIsSuppressed();
    bool preTransferMigrationIsSuppressedByLogout();
    bool completeSharedLoginTransition();
    void markAuthTokensPersisted();
    void markAuthTokenPersistenceAttempted(bool didPersistTokenPair);

    // Formats `createdAt` for the markers ("1700000000.0", "1700000000.25").
    static QString markerTime(double seconds);
    // "v1:<state>:<time>"; the time when `text` is a valid marker of `state`.
    static QString markerText(PersistedAuthEnvelope::State state, double seconds);
    static std::optional<double> markerTimeOf(const QString &text, PersistedAuthEnvelope::State state);

    // A new random id in upper-case 36-character form.
    static QString newIdentifier();

private:
    // applicationStore(), after which no other store can be set for the process.
    static std::shared_ptr<KeychainStore> sealedApplicationStore();
    ValueResult readInstallationIdentity(const QString &service, const QString &account);
    void unlockStoredSignInAtStart();
    PersistedAuthEnvelope loginEnvelope(const QString &accessToken, const QString &refreshToken,
                                        const QString &sessionID, const QString &revisionID) const;
    PersistedAuthEnvelope logoutEnvelope() const;
    void writeMarker(const PersistedAuthEnvelope &envelope);
    void recordSave(const PersistedAuthEnvelope &envelope);
    bool addWon(const ReadResult &result, const PersistedAuthEnvelope &offered) const;
    std::optional<QString> readTokenAccount(const QString &account);
    bool pendingLogoutIsSuperseded(const std::optional<PersistedAuthEnvelope> &envelope,
                                   const std::optional<QString> &loggedOutSessionID, double observedAt) const;
    bool sharedLoginSupersedesLegacyLogoutLatch();
    std::optional<QString> pendingLogoutSession() const;
    static bool isValidLogin(const std::optional<PersistedAuthEnvelope> &envelope);

    QString m_service;
    std::shared_ptr<KeychainStore> m_store;
    UserDefaults *m_latch;
    // The latch store that hermetic() made for this service alone, ended with it.
    std::unique_ptr<UserDefaults> m_ownedLatch;
    std::function<double()> m_currentTime;
    bool m_production;
};
