/*
 * Keeps the sign-in as one envelope item in a KeychainStore, beside older per-token items,
 * timestamped login and logout markers, and an installation identity under a service name of its
 * own. Conditional writes pass the revision last read, so a change made by another writer in
 * between is not overwritten. A sign-out that could not be written to the store is remembered in
 * local latches (UserDefaults), which the token reads consult and the retry methods try to settle.
 * Loading a token pair therefore runs in a fixed order: wait for the store, ask for an unlock,
 * settle pending sign-outs, then read the envelope and, if there is none, the per-token items.
 */
#include "net/KeychainService.h"

#include "core/ApplicationInfo.h"
#include "net/MemoryOnlyKeychainStore.h"
#include "net/SecretServiceKeychainStore.h"
#include "core/Logging.h"
#include "core/UITestMode.h"
#include "core/UserDefaults.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QLocale>
#include <QUtf8StringView>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <mutex>

namespace {

// Checked before decoding because QString::fromUtf8 replaces bad bytes silently, which would turn
// a damaged item into a plausible but wrong value. Empty data is valid and yields an empty string,
// not a missing one.
bool isUtf8(const QByteArray &data) { return QUtf8StringView(data.constData(), data.size()).isValidUtf8(); }

// The store a test put in before the application's service existed.
struct InjectedApplicationStore
{
    std::mutex lock;
    std::shared_ptr<KeychainStore> store;
    // Set by sealedApplicationStore() and not reset; from then on an injection is refused, as it
    // could no longer reach the shared service.
    bool sharedCreated = false;
};

InjectedApplicationStore &injectedApplicationStore()
{
    static InjectedApplicationStore injected;
    return injected;
}

} // namespace

QString KeychainService::newIdentifier() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// The store must not be null, since the body calls it at once. A null latchDefaults selects the
// standard defaults, and an empty currentTime selects the wall clock in seconds with a fraction:
// 1500 ms becomes 1.5. A latch passed in is borrowed, so it has to outlive the service.
KeychainService::KeychainService(QString serviceName, std::shared_ptr<KeychainStore> store,
                                 UserDefaults *latchDefaults, std::function<double()> currentTime,
                                 bool production)
    : m_service(std::move(serviceName)), m_store(std::move(store)),
      m_latch(latchDefaults ? latchDefaults : &UserDefaults::standard()),
      m_currentTime(currentTime ? std::move(currentTime)
                                : [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }),
      m_production(production)
{
    m_store->follow(m_service);
    m_store->follow(installationServiceName());
}

KeychainService::~KeychainService() = default;

// Returns false once the shared service has picked its store. Passing null before then removes an
// earlier injection and restores the normal choice.
bool KeychainService::setApplicationStoreForProcess(std::shared_ptr<KeychainStore> store)
{
    InjectedApplicationStore &injected = injectedApplicationStore();
    const std::lock_guard guard(injected.lock);
    if (injected.sharedCreated)
        return false;
    injected.store = std::move(store);
    return true;
}

// An injected store wins over the test-host rule, which wins over the desktop. The inner scope
// releases the lock before the session bus is queried.
std::shared_ptr<KeychainStore> KeychainService::applicationStore()
{
    {
        InjectedApplicationStore &injected = injectedApplicationStore();
        const std::lock_guard guard(injected.lock);
        if (injected.store)
            return injected.store;
    }
    if (UITestMode::isUnitTestHost())
        return std::make_shared<InMemoryKeychainStore>();
    const SecretServicePresence presence = SecretServicePresence::onSessionBus();
    return desktopStore(presence, SecretServiceKeychainStore::defaultStateDirectory());
}

std::shared_ptr<KeychainStore> KeychainService::desktopStore(const SecretServicePresence &presence,
                                                             const QString &stateDirectory)
{
    // Memory is chosen for a service that is reported absent; in other cases the Secret Service
    // store is used and reports its own failures as statuses.
    if (!presence.isAbsent())
        return std::make_shared<SecretServiceKeychainStore>(stateDirectory);
    // Said once here; every later keychain call then succeeds in memory and says nothing.
    qCWarning(lcKeychain).noquote() << "No Secret Service:" << presence.reason
                                    << "- the sign-in is kept in memory until Pellora quits";
    return std::make_shared<MemoryOnlyKeychainStore>();
}

// The static is built once, on the first call. Its last argument marks it as the production
// service, so defaultsKey() leaves its latch keys without a prefix.
KeychainService &KeychainService::shared()
{
    // A unit-test host never touches the desktop's keychain; everything else uses the Secret
    // Service, or memory for the run where the desktop has none: never a file.
    static KeychainService service(serviceName(ApplicationInfo::apiBaseUrl().toString()), sealedApplicationStore(),
                                   nullptr, {}, true);
    return service;
}

std::shared_ptr<KeychainStore> KeychainService::sealedApplicationStore()
{
    // applicationStore() takes the same non-recursive mutex, so it has to return before the guard
    // below is acquired.
    std::shared_ptr<KeychainStore> store = applicationStore();
    InjectedApplicationStore &injected = injectedApplicationStore();
    const std::lock_guard guard(injected.lock);
    injected.sharedCreated = true;
    return store;
}

std::shared_ptr<KeychainService> KeychainService::hermetic(std::shared_ptr<InMemoryKeychainStore> store,
                                                          UserDefaults *latchDefaults)
{
    if (!store)
        store = std::make_shared<InMemoryKeychainStore>();
    // Passing this latch explicitly keeps the constructor from falling back to the standard
    // defaults. The service receives its address first and its ownership afterwards; moving the
    // unique_ptr does not move the object, so the address stays valid.
    std::unique_ptr<UserDefaults> ownedLatch(latchDefaults ? nullptr : UserDefaults::inMemory());
    auto service = std::make_shared<KeychainService>(serviceName(ApplicationInfo::apiBaseUrl().toString()),
                                                     std::move(store),
                                                     latchDefaults ? latchDefaults : ownedLatch.get());
    service->m_ownedLatch = std::move(ownedLatch);
    return service;
}

// Builds one service name per host, so sign-ins for different servers stay apart. Host localhost
// with port 8080 ends in ".auth.localhost:8080"; without an explicit port, QUrl returns -1 and the
// suffix is left out. Scheme and path play no part, and a URL without a host ends in ".auth".
QString KeychainService::serviceName(const QString &baseURL)
{
    const QUrl url(baseURL);
    QString host = url.host();
    if (url.port() > 0)
        host += u':' + QString::number(url.port());
    return ApplicationInfo::bundleIdentifier() + QStringLiteral(".auth") + (host.isEmpty() ? QString() : u'.' + host);
}

// The service prefix keeps the latches of other instances from colliding with the production ones
// when they share a defaults store.
QString KeychainService::defaultsKey(const QString &key) const
{
    return m_production ? key : m_service + u'.' + key;
}

// MARK: generic items

bool KeychainService::save(const QString &value, const QString &account)
{
    // Update comes first, then add if the item is missing. A duplicate from the add means another
    // writer created the item between the two calls, so one more update puts this value in place.
    const KeychainStore::Item item{value.toUtf8(), {}};
    const int updated = m_store->update(m_service, account, item, std::nullopt);
    if (updated == KeychainStatus::success)
        return true;
    if (updated != KeychainStatus::itemNotFound)
        return false;
    const int added = m_store->add(m_service, account, item);
    if (added == KeychainStatus::duplicateItem)
        return m_store->update(m_service, account, item, std::nullopt) == KeychainStatus::success;
    return added == KeychainStatus::success;
}

// Success without a value means the item exists but is not text. Callers that must tell this from
// a missing item look at the status as well as the value.
KeychainService::ValueResult KeychainService::readValue(const QString &account)
{
    KeychainStore::Item item;
    const int status = m_store->read(m_service, account, &item);
    if (status != KeychainStatus::success)
        return {status, std::nullopt};
    if (!isUtf8(item.data))
        return {KeychainStatus::success, std::nullopt};
    return {KeychainStatus::success, QString::fromUtf8(item.data)};
}

// Token accounts are answered from the envelope where there is one, under the sign-out rules;
// other accounts are read directly.
std::optional<QString> KeychainService::load(const QString &account)
{
    if (migratableAccounts().contains(account))
        return readTokenAccount(account);
    return readValue(account).value;
}

void KeychainService::remove(const QString &account)
{
    m_store->remove(m_service, account);
}

std::optional<QString> KeychainService::readTokenAccount(const QString &account)
{
    const ReadResult read = readAuthEnvelope();
    if (read.status == KeychainStatus::success) {
        // A logout envelope hides any per-token items that are still stored.
        if (!read.envelope || read.envelope->state == PersistedAuthEnvelope::State::Logout)
            return std::nullopt;
        // A login in the shared envelope outranks a sign-out remembered locally, so the latches
        // are dropped.
        clearLocalLogoutSuppression();
        return account == authTokenAccount() ? read.envelope->accessToken : read.envelope->refreshToken;
    }
    // The per-token item is a fallback for a missing envelope. An envelope that is locked or
    // cannot be decoded gives no token, rather than an older one that may no longer match it.
    if (read.status != KeychainStatus::itemNotFound || authTokenReadIsSuppressed())
        return std::nullopt;
    return readValue(account).value;
}

// MARK: installation identity

KeychainService::ValueResult KeychainService::readInstallationIdentity(const QString &service, const QString &account)
{
    KeychainStore::Item item;
    const int status = m_store->read(service, account, &item);
    if (status != KeychainStatus::success)
        return {status, std::nullopt};
    if (!isUtf8(item.data))
        return {KeychainStatus::success, std::nullopt};
    return {KeychainStatus::success, QString::fromUtf8(item.data)};
}

Result<std::optional<QString>, KeychainError> KeychainService::loadInstallationIdentity(const QString &account)
{
    // Read at the start too: an identity not known yet would be taken for none and replaced.
    m_store->awaitFirstAnswer(installationServiceName(), startupAnswerBound);
    m_store->awaitFirstAnswer(m_service, startupAnswerBound);
    const ValueResult current = readInstallationIdentity(installationServiceName(), account);
    if (current.status == KeychainStatus::success) {
        if (!current.value)
            return KeychainError::invalidData();
        return current.value;
    }
    // Only a definite "not found" leads on to the older location; another failure is reported, so
    // an identity that exists but cannot be read is not mistaken for a missing one.
    if (current.status != KeychainStatus::itemNotFound)
        return KeychainError::unexpectedStatus(current.status);

    // Older versions kept the item under the main service; it is copied, not moved.
    const ValueResult older = readInstallationIdentity(m_service, account);
    if (older.status == KeychainStatus::itemNotFound || older.status == KeychainStatus::interactionNotAllowed)
        return std::optional<QString>();
    if (older.status != KeychainStatus::success)
        return KeychainError::unexpectedStatus(older.status);
    if (!older.value)
        return KeychainError::invalidData();
    // The older identity is returned only once its copy is stored. A failed copy is reported as
    // notAvailable even though the text itself was read.
    if (!saveInstallationIdentity(*older.value, account))
        return KeychainError::unexpectedStatus(KeychainStatus::notAvailable);
    return older.value;
}

// Follows the same update, add, update sequence as save(), but under the installation service,
// which does not depend on the account's envelope.
bool KeychainService::saveInstallationIdentity(const QString &value, const QString &account)
{
    const QString service = installationServiceName();
    const KeychainStore::Item item{value.toUtf8(), {}};
    const int updated = m_store->update(service, account, item, std::nullopt);
    if (updated == KeychainStatus::success)
        return true;
    if (updated != KeychainStatus::itemNotFound)
        return false;
    const int added = m_store->add(service, account, item);
    if (added == KeychainStatus::duplicateItem)
        return m_store->update(service, account, item, std::nullopt) == KeychainStatus::success;
    return added == KeychainStatus::success;
}

// MARK: envelope

KeychainService::ReadResult KeychainService::readAuthEnvelope()
{
    // Three results need telling apart: bytes that are not UTF-8 give success with no envelope,
    // text that does not parse gives the decode status, and a good item gives success with an
    // envelope. A success status alone is therefore not enough to dereference the envelope.
    KeychainStore::Item item;
    const int status = m_store->read(m_service, envelopeAccount(), &item);
    if (status != KeychainStatus::success)
        return {status, std::nullopt};
    if (!isUtf8(item.data))
        return {KeychainStatus::success, std::nullopt};
    auto envelope = PersistedAuthEnvelope::decode(item.data);
    if (!envelope)
        return {KeychainStatus::decode, std::nullopt};
    return {KeychainStatus::success, std::move(envelope)};
}

// Reduces the outcome to stored or not; use replaceAuthEnvelopeStatus() where a changed revision
// must be told from a locked or missing item.
bool KeychainService::replaceAuthEnvelope(const PersistedAuthEnvelope &envelope, const QString &expectedRevisionID)
{
    return replaceAuthEnvelopeStatus(envelope, expectedRevisionID) == KeychainStatus::success;
}

int KeychainService::replaceAuthEnvelopeStatus(const PersistedAuthEnvelope &envelope,
                                               const QString &expectedRevisionID)
{
    // The item carries its own revision next to the encoded bytes. The expected revision goes to
    // the store in the same call, instead of being compared here after a separate read, which
    // would leave a gap for another writer.
    const KeychainStore::Item item{envelope.encode(), envelope.storageRevision()};
    return m_store->update(m_service, envelopeAccount(), item, expectedRevisionID);
}

// On a duplicate it returns the envelope already stored, so a success status does not prove that
// the offered one was written. Callers settle that with addWon().
KeychainService::ReadResult KeychainService::addAuthEnvelopeIfAbsent(const PersistedAuthEnvelope &envelope)
{
    const KeychainStore::Item item{envelope.encode(), envelope.storageRevision()};
    const int status = m_store->add(m_service, envelopeAccount(), item);
    if (status == KeychainStatus::success)
        return {status, envelope};
    if (status == KeychainStatus::duplicateItem)
        return readAuthEnvelope();
    return {status, std::nullopt};
}

// Overwrites whatever is stored, whatever its revision. Callers that must respect a concurrent
// change use the replace or add-if-absent methods instead.
bool KeychainService::saveAuthEnvelope(const PersistedAuthEnvelope &envelope)
{
    const KeychainStore::Item item{envelope.encode(), envelope.storageRevision()};
    const int updated = m_store->update(m_service, envelopeAccount(), item, std::nullopt);
    if (updated == KeychainStatus::success)
        return true;
    if (updated != KeychainStatus::itemNotFound)
        return false;
    const int added = m_store->add(m_service, envelopeAccount(), item);
    if (added == KeychainStatus::duplicateItem)
        return m_store->update(m_service, envelopeAccount(), item, std::nullopt) == KeychainStatus::success;
    return added == KeychainStatus::success;
}

bool KeychainService::saveSharedLogoutMarker()
{
    // Statuses other than success and "not found" end in false, because without a readable
    // revision there is nothing to replace conditionally.
    const ReadResult read = readAuthEnvelope();
    if (read.status == KeychainStatus::itemNotFound)
        return saveSharedLogoutMarker(std::nullopt);
    if (read.status == KeychainStatus::success)
        return saveSharedLogoutMarker(read.envelope);
    return false;
}

// With an envelope, the logout replaces exactly the revision that was read, so a login written
// since then survives and the result is false. Without one, the logout must win the add; finding
// someone else's envelope there also counts as failure.
bool KeychainService::saveSharedLogoutMarker(const std::optional<PersistedAuthEnvelope> &replacing)
{
    const PersistedAuthEnvelope logout = logoutEnvelope();
    if (replacing) {
        if (!replaceAuthEnvelope(logout, replacing->storageRevision()))
            return false;
    } else if (!addWon(addAuthEnvelopeIfAbsent(logout), logout)) {
        return false;
    }
    // Written after the envelope has been stored, so a failed publication leaves no logout marker
    // behind.
    writeMarker(logout);
    return true;
}

PersistedAuthEnvelope KeychainService::loginEnvelope(const QString &accessToken, const QString &refreshToken,
                                                     const QString &sessionID, const QString &revisionID) const
{
    PersistedAuthEnvelope e;
    e.state = PersistedAuthEnvelope::State::Login;
    e.sessionID = sessionID;
    e.revisionID = revisionID;
    e.accessToken = accessToken;
    e.refreshToken = refreshToken;
    // Stamped when the envelope is built; the supersession checks later compare this time with the
    // moment a sign-out was observed.
    e.createdAt = currentTime();
    return e;
}

// Carries no tokens, so isValidLogin() rejects it. The fresh revision lets addWon() tell this
// logout from one written by another copy.
PersistedAuthEnvelope KeychainService::logoutEnvelope() const
{
    PersistedAuthEnvelope e;
    e.state = PersistedAuthEnvelope::State::Logout;
    e.sessionID = newIdentifier();
    e.revisionID = newIdentifier();
    e.createdAt = currentTime();
    return e;
}

// Login and logout markers live in separate accounts, so writing one keeps the other's time
// available for comparison. The result of save() is not passed on: the envelope is the primary
// record and the markers serve when it is missing.
void KeychainService::writeMarker(const PersistedAuthEnvelope &envelope)
{
    if (!envelope.createdAt)
        return;
    const bool login = envelope.state == PersistedAuthEnvelope::State::Login;
    save(markerText(envelope.state, *envelope.createdAt), login ? persistedMarkerAccount() : logoutMarkerAccount());
}

// To be called after the envelope is stored: it drops the local sign-out latches, which would
// otherwise be lost for a login that was not saved.
void KeychainService::recordSave(const PersistedAuthEnvelope &envelope)
{
    writeMarker(envelope);
    clearLocalLogoutSuppression();
    m_latch->setValue(defaultsKey(migrationAttemptedKey()), true);
}

// Compares revisions because addAuthEnvelopeIfAbsent() reports success both for an envelope it
// wrote and for an existing one it read back.
bool KeychainService::addWon(const ReadResult &result, const PersistedAuthEnvelope &offered) const
{
    return result.status == KeychainStatus::success && result.envelope
        && result.envelope->storageRevision() == offered.storageRevision();
}

// Requires both tokens to be present, which is what makes the later dereferences of accessToken
// and refreshToken valid.
bool KeychainService::isValidLogin(const std::optional<PersistedAuthEnvelope> &envelope)
{
    return envelope && envelope->state == PersistedAuthEnvelope::State::Login && envelope->accessToken
        && envelope->refreshToken;
}

// MARK: a locked keyring

bool KeychainService::signInStorageIsLocked() { return m_store->isLocked(m_service, envelopeAccount()); }

QCoro::Task<int> KeychainService::unlockSignInStorage()
{
    // The worker keeps the store alive, should this service end before the user answers.
    auto unlocking = QtConcurrent::run([store = m_store, service = m_service] {
        return store->unlock(service, envelopeAccount());
    });
    // Awaiting the future suspends this coroutine instead of blocking the calling thread while the
    // user answers the prompt.
    co_return co_await unlocking;
}

void KeychainService::unlockStoredSignInAtStart()
{
    // After a sign-out of this copy that could not be published there is nothing to restore,
    // and no reason to ask.
    if (hasUnpublishedLogout())
        return;
    // Only the locked status leads to a prompt; a missing or undecodable envelope would not be
    // helped by unlocking.
    if (readAuthEnvelope().status == KeychainStatus::interactionNotAllowed)
        m_store->requestUnlock(m_service, envelopeAccount());
}

// MARK: token pairs

std::optional<PersistedAuthTokenPair> KeychainService::loadPersistedAuthTokenPair(bool migrateLegacy)
{
    // The wait precedes the latch and envelope checks below, since both draw conclusions from an
    // item being absent.
    m_store->awaitFirstAnswer(m_service, startupAnswerBound);
    unlockStoredSignInAtStart();
    // Has to run before the envelope is read: it may publish a pending logout and so change what
    // the next read returns.
    if (preTransferMigrationIsSuppressedByLogout())
        return std::nullopt;
    const ReadResult read = readAuthEnvelope();
    if (read.status == KeychainStatus::success) {
        if (!isValidLogin(read.envelope))
            return std::nullopt;
        clearLocalLogoutSuppression();
        const PersistedAuthEnvelope &e = *read.envelope;
        // The revision goes out with the pair so that the caller can hand it back as the expected
        // one in a later conditional save.
        return PersistedAuthTokenPair{*e.accessToken, *e.refreshToken, e.sessionID, e.storageRevision()};
    }
    if (read.status != KeychainStatus::itemNotFound)
        return std::nullopt;

    // Tokens kept in the older per-token items (written by nothing on this platform yet, but
    // read so that a copy holding them is promoted to the shared envelope).
    const auto access = load(authTokenAccount());
    const auto refresh = load(refreshTokenAccount());
    // Half a pair is unusable, so one missing token counts as no sign-in.
    if (!access || !refresh)
        return std::nullopt;
    // No envelope backs these tokens, hence no session or revision. An absent revision handed to
    // savePersistedAuthTokenPairIfUnchanged() means "store only if there is still no envelope".
    if (!migrateLegacy)
        return PersistedAuthTokenPair{*access, *refresh, std::nullopt, std::nullopt};
    const PersistedAuthEnvelope offered = loginEnvelope(*access, *refresh, newIdentifier(), newIdentifier());
    const ReadResult added = addAuthEnvelopeIfAbsent(offered);
    // The add may have met an envelope from another copy. If that is a login, its tokens are
    // returned below in place of the ones read here; if it is a logout, the result is none.
    if (added.status != KeychainStatus::success || !isValidLogin(added.envelope))
        return std::nullopt;
    // A marker is written for this envelope only if it was the one stored; another writer's login
    // must not get this copy's time.
    if (addWon(added, offered))
        writeMarker(offered);
    clearLocalLogoutSuppression();
    m_latch->setValue(defaultsKey(migrationAttemptedKey()), true);
    const PersistedAuthEnvelope &e = *added.envelope;
    return PersistedAuthTokenPair{*e.accessToken, *e.refreshToken, e.sessionID, e.storageRevision()};
}

// Saves unconditionally, replacing even a stored logout, and clears the local latches only after
// the store has accepted the envelope.
bool KeychainService::savePersistedAuthTokenPair(const QString &accessToken, const QString &refreshToken,
                                                 const QString &sessionID, const QString &revisionID)
{
    const PersistedAuthEnvelope envelope = loginEnvelope(accessToken, refreshToken, sessionID, revisionID);
    if (!saveAuthEnvelope(envelope))
        return false;
    recordSave(envelope);
    return true;
}

bool KeychainService::savePersistedAuthTokenPairIfUnchanged(const QString &accessToken, const QString &refreshToken,
                                                            const QString &sessionID, const QString &revisionID,
                                                            const std::optional<QString> &expectedRevisionID)
{
    const PersistedAuthEnvelope envelope = loginEnvelope(accessToken, refreshToken, sessionID, revisionID);
    // An expected revision demands that the stored envelope still has it; no expected revision
    // demands that there is no envelope. In either case a concurrent change makes the save fail
    // and leaves the latches and markers as they were.
    const bool stored = expectedRevisionID ? replaceAuthEnvelope(envelope, *expectedRevisionID)
                                           : addWon(addAuthEnvelopeIfAbsent(envelope), envelope);
    if (!stored)
        return false;
    recordSave(envelope);
    return true;
}

// Renews the tokens within the same session, under a new revision. Unlike the other saves it
// leaves the latches alone: a sign-out pending for this session still applies, because
// pendingLogoutIsSuperseded() goes by the session ID and not by the newer time.
bool KeychainService::replacePersistedAuthTokenPair(const QString &accessToken, const QString &refreshToken,
                                                    const QString &expectedSessionID,
                                                    const QString &expectedRevisionID,
                                                    const QString &replacementRevisionID)
{
    const PersistedAuthEnvelope envelope =
        loginEnvelope(accessToken, refreshToken, expectedSessionID, replacementRevisionID);
    if (!replaceAuthEnvelope(envelope, expectedRevisionID))
        return false;
    writeMarker(envelope);
    return true;
}

// MARK: latches

void KeychainService::deletePersistedAuthTokens(const std::optional<QString> &loggedOutSessionID)
{
    // Read before anything is deleted, for the session ID to remember and the revision to replace.
    const ReadResult read = readAuthEnvelope();
    std::optional<QString> sessionID = loggedOutSessionID;
    if (!sessionID && read.envelope)
        sessionID = read.envelope->sessionID;
    for (const QString &account : migratableAccounts())
        remove(account);
    // Stays false when the envelope is locked or undecodable, or when another writer changed it
    // after the read. The latch set below then keeps the sign-out in force locally until it can be
    // published.
    bool published = false;
    if (read.status == KeychainStatus::success)
        published = saveSharedLogoutMarker(read.envelope);
    else if (read.status == KeychainStatus::itemNotFound)
        published = saveSharedLogoutMarker(std::nullopt);
    markAuthTokensExplicitlyCleared(published, sessionID);
}

// A published logout needs no local memory, so its latches go. An unpublished one is kept with the
// time it was observed and, if known, its session, which later decide whether a newer login
// overrides it.
void KeychainService::markAuthTokensExplicitlyCleared(bool sharedMarkerPersisted,
                                                      const std::optional<QString> &loggedOutSessionID)
{
    if (sharedMarkerPersisted) {
        m_latch->remove(defaultsKey(explicitlyClearedKey()));
        m_latch->remove(defaultsKey(logoutObservedAtKey()));
        m_latch->remove(defaultsKey(pendingLogoutSessionKey()));
    } else {
        m_latch->setValue(defaultsKey(explicitlyClearedKey()), true);
        m_latch->setValue(defaultsKey(logoutObservedAtKey()), currentTime());
        if (loggedOutSessionID)
            m_latch->setValue(defaultsKey(pendingLogoutSessionKey()), *loggedOutSessionID);
    }
    m_latch->setValue(defaultsKey(migrationAttemptedKey()), true);
}

void KeychainService::clearLocalLogoutSuppression()
{
    m_latch->remove(defaultsKey(explicitlyClearedKey()));
    m_latch->remove(defaultsKey(logoutMarkerClearPendingKey()));
    m_latch->remove(defaultsKey(logoutObservedAtKey()));
    m_latch->remove(defaultsKey(pendingLogoutSessionKey()));
}

bool KeychainService::hasUnpublishedLogout() const
{
    return m_latch->boolValue(defaultsKey(explicitlyClearedKey()));
}

std::optional<QString> KeychainService::pendingLogoutSession() const
{
    const QString key = defaultsKey(pendingLogoutSessionKey());
    // The presence of the key is tested first, so that "no session recorded" stays distinct from a
    // stored string that happens to be empty.
    if (!m_latch->contains(key))
        return std::nullopt;
    return m_latch->stringValue(key);
}

// With a known session, a login of a different session supersedes the sign-out whatever its time.
// Without one, the login must be strictly newer: for a sign-out observed at 100, a login created
// at 100 does not count and one at 100.5 does. A missing creation time counts as 0.
bool KeychainService::pendingLogoutIsSuperseded(const std::optional<PersistedAuthEnvelope> &envelope,
                                                const std::optional<QString> &loggedOutSessionID,
                                                double observedAt) const
{
    if (!isValidLogin(envelope))
        return false;
    if (!loggedOutSessionID)
        return envelope->createdAt.value_or(0) > observedAt;
    return envelope->sessionID != *loggedOutSessionID;
}

bool KeychainService::sharedLoginSupersedesLegacyLogoutLatch()
{
    double observedAt = m_latch->doubleValue(defaultsKey(logoutObservedAtKey()), 0);
    // No time was recorded for this latch, so the present moment becomes the baseline and just
    // logins made after it can supersede the sign-out.
    if (observedAt <= 0) {
        m_latch->setValue(defaultsKey(logoutObservedAtKey()), currentTime());
        return false;
    }
    const ReadResult read = readAuthEnvelope();
    // A stored envelope decides alone; the markers below are consulted when there is none.
    if (read.status == KeychainStatus::success)
        return isValidLogin(read.envelope) && read.envelope->createdAt.value_or(0) > observedAt;
    if (read.status != KeychainStatus::itemNotFound)
        return false;
    const ValueResult logoutMarker = readValue(logoutMarkerAccount());
    if (logoutMarker.status == KeychainStatus::success) {
        const auto time = logoutMarker.value
            ? markerTimeOf(*logoutMarker.value, PersistedAuthEnvelope::State::Logout)
            : std::nullopt;
        if (!time)
            return false;
        // The later of the two sign-out times counts. Observed at 100 with a logout marker of 120,
        // a login marker of 110 does not supersede the sign-out, while one of 130 does.
        observedAt = std::max(observedAt, *time);
    } else if (logoutMarker.status != KeychainStatus::itemNotFound) {
        return false;
    }
    const ValueResult loginMarker = readValue(persistedMarkerAccount());
    if (loginMarker.status != KeychainStatus::success || !loginMarker.value)
        return false;
    const auto loginTime = markerTimeOf(*loginMarker.value, PersistedAuthEnvelope::State::Login);
    return loginTime && *loginTime > observedAt;
}

void KeychainService::retryPendingSharedLogoutMarker()
{
    if (!m_latch->boolValue(defaultsKey(explicitlyClearedKey())))
        return;
    const std::optional<QString> sessionID = pendingLogoutSession();
    // A latch without a session can be judged by time alone, which includes the markers. With a
    // session, the decision waits for the envelope below.
    if (!sessionID && sharedLoginSupersedesLegacyLogoutLatch()) {
        clearLocalLogoutSuppression();
        return;
    }
    const double observedAt = m_latch->doubleValue(defaultsKey(logoutObservedAtKey()), 0);
    const PersistedAuthEnvelope logout = logoutEnvelope();
    const ReadResult read = readAuthEnvelope();
    if (read.status == KeychainStatus::success) {
        if (!read.envelope)
            return;
        // Checked before replacing, so that an old sign-out does not end a login that has since
        // been made under another session.
        if (pendingLogoutIsSuperseded(read.envelope, sessionID, observedAt)) {
            clearLocalLogoutSuppression();
            return;
        }
        const bool replaced = replaceAuthEnvelope(logout, read.envelope->storageRevision());
        if (replaced)
            writeMarker(logout);
        // If the replace failed, this keeps the latch set, renews its observed time and leaves the
        // sign-out for a later retry.
        markAuthTokensExplicitlyCleared(replaced, sessionID);
        return;
    }
    // The store gave no usable answer, so the latches stay untouched for the next attempt.
    if (read.status != KeychainStatus::itemNotFound)
        return;
    const ReadResult added = addAuthEnvelopeIfAbsent(logout);
    // The add returns whatever envelope is stored now, so a login that appeared after the read
    // above is caught here.
    if (pendingLogoutIsSuperseded(added.envelope, sessionID, observedAt)) {
        clearLocalLogoutSuppression();
        return;
    }
    if (added.status != KeychainStatus::success || !added.envelope) {
        markAuthTokensExplicitlyCleared(false, sessionID);
    } else if (added.envelope->state == PersistedAuthEnvelope::State::Logout) {
        // Reached whether this logout was stored or another copy's was found; either way the
        // shared state says signed out and the latch can go.
        writeMarker(logout);
        markAuthTokensExplicitlyCleared(true, sessionID);
    } else {
        // The envelope found is not a logout and does not supersede this sign-out, for example a
        // login of the same session, so the sign-out remains pending.
        markAuthTokensExplicitlyCleared(false, sessionID);
    }
}

// Leans towards suppression: unreadable envelopes and malformed markers give true, so tokens are
// withheld when it is unclear whether a sign-out applies.
bool KeychainService::authTokenReadIsSuppressed()
{
    // A token save earlier failed to reach the envelope. It is tried again here, and reads stay
    // suppressed until it succeeds.
    if (m_latch->boolValue(defaultsKey(logoutMarkerClearPendingKey()))) {
        if (!completeSharedLoginTransition())
            return true;
        clearLocalLogoutSuppression();
    }
    if (m_latch->boolValue(defaultsKey(explicitlyClearedKey()))) {
        if (sharedLoginSupersedesLegacyLogoutLatch()) {
            clearLocalLogoutSuppression();
            return false;
        }
        return true;
    }
    const ReadResult read = readAuthEnvelope();
    if (read.status == KeychainStatus::success)
        return !isValidLogin(read.envelope);
    if (read.status != KeychainStatus::itemNotFound)
        return true;
    const ValueResult logoutMarker = readValue(logoutMarkerAccount());
    // With neither an envelope nor a logout marker there is no recorded sign-out, and the
    // per-token items may be used.
    if (logoutMarker.status == KeychainStatus::itemNotFound)
        return false;
    if (logoutMarker.status != KeychainStatus::success || !logoutMarker.value)
        return true;
    const auto logoutTime = markerTimeOf(*logoutMarker.value, PersistedAuthEnvelope::State::Logout);
    if (!logoutTime)
        return true;
    const ValueResult loginMarker = readValue(persistedMarkerAccount());
    if (loginMarker.status != KeychainStatus::success || !loginMarker.value)
        return true;
    const auto loginTime = markerTimeOf(*loginMarker.value, PersistedAuthEnvelope::State::Login);
    // A tie goes to the sign-out: logout 100 and login 100 suppress the read, while logout 100 and
    // login 100.5 allow it.
    return !loginTime || *logoutTime >= *loginTime;
}

bool KeychainService::preTransferMigrationIsSuppressedByLogout()
{
    if (m_latch->boolValue(defaultsKey(explicitlyClearedKey()))) {
        // Without a session to compare, the sign-out either gives way to a newer login or is
        // published now. The result is true even if publishing fails, since the latch then stays
        // set.
        if (!pendingLogoutSession()) {
            if (sharedLoginSupersedesLegacyLogoutLatch()) {
                clearLocalLogoutSuppression();
                return false;
            }
            markAuthTokensExplicitlyCleared(saveSharedLogoutMarker(), std::nullopt);
            return true;
        }
        // May publish the sign-out, drop it as superseded or leave it pending, so the general
        // check below has to look at the latches afresh.
        retryPendingSharedLogoutMarker();
    }
    return authTokenReadIsSuppressed();
}

bool KeychainService::completeSharedLoginTransition()
{
    const ReadResult read = readAuthEnvelope();
    if (read.status != KeychainStatus::success && read.status != KeychainStatus::itemNotFound)
        return false;
    // Reads the items directly, not through load(): with no envelope, load() asks
    // authTokenReadIsSuppressed(), which can call this method again, and with one it would return
    // the envelope's tokens instead of those waiting to be moved.
    const auto access = readValue(authTokenAccount()).value;
    const auto refresh = readValue(refreshTokenAccount()).value;
    if (!access || !refresh)
        return false;
    const PersistedAuthEnvelope envelope = loginEnvelope(*access, *refresh, newIdentifier(), newIdentifier());
    // Both branches are conditional, so an envelope written by another copy after the read above
    // makes the transition fail rather than being overwritten.
    const bool stored = read.envelope ? replaceAuthEnvelope(envelope, read.envelope->storageRevision())
                                      : addWon(addAuthEnvelopeIfAbsent(envelope), envelope);
    if (!stored)
        return false;
    recordSave(envelope);
    return true;
}

// Expects the per-token items to be written already, because the envelope is built from them. On
// failure, the clear-pending latch makes authTokenReadIsSuppressed() repeat the transition.
void KeychainService::markAuthTokensPersisted()
{
    if (completeSharedLoginTransition())
        clearLocalLogoutSuppression();
    else
        m_latch->setValue(defaultsKey(logoutMarkerClearPendingKey()), true);
    m_latch->setValue(defaultsKey(migrationAttemptedKey()), true);
}

// When no pair was persisted, it just records that migration was attempted and leaves the sign-out
// latches as they are.
void KeychainService::markAuthTokenPersistenceAttempted(bool didPersistTokenPair)
{
    if (didPersistTokenPair) {
        if (completeSharedLoginTransition())
            clearLocalLogoutSuppression();
        else
            m_latch->setValue(defaultsKey(logoutMarkerClearPendingKey()), true);
    }
    m_latch->setValue(defaultsKey(migrationAttemptedKey()), true);
}

// MARK: markers

QString KeychainService::markerTime(double seconds)
{
    // The shortest form that still reads back as the same double, so comparisons of marker times
    // lose nothing. 12.5 gives "12.5"; 12 gives "12" and gets ".0" appended below.
    QString text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString KeychainService::markerText(PersistedAuthEnvelope::State state, double seconds)
{
    const QString word = state == PersistedAuthEnvelope::State::Login ? QStringLiteral("login")
                                                                      : QStringLiteral("logout");
    // A login at 12.5 becomes "v1:login:12.5", the form markerTimeOf() parses.
    return QStringLiteral("v1:") + word + u':' + markerTime(seconds);
}

// The expected state is part of the prefix, so "v1:logout:12.5" read as a login marker gives none
// instead of a time with the wrong meaning.
std::optional<double> KeychainService::markerTimeOf(const QString &text, PersistedAuthEnvelope::State state)
{
    const QString prefix = state == PersistedAuthEnvelope::State::Login ? QStringLiteral("v1:login:")
                                                                        : QStringLiteral("v1:logout:");
    if (!text.startsWith(prefix))
        return std::nullopt;
    const QString rest = text.mid(prefix.size());
    if (rest.isEmpty() || rest != rest.trimmed())
        return std::nullopt;
    bool ok = false;
    const double value = rest.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}
