/*
 * Keeps the tokens, the generation and the keychain revision in step, in memory under m_tokenMutex
 * and, when persistence is on, in the keychain. Sign-in and sign-out change both and advance the
 * generation, which makes older snapshots stale. Reads such as authSessionSnapshot() first
 * reconcile: note the own state, read the keychain without the mutex, then take over what is
 * stored if the own state has not moved meanwhile. The revision ties the two sides together, since
 * a stored envelope is replaced only against the revision this copy last saw. Refreshed tokens the
 * keychain could not take wait in m_unsavedRefresh and are retried at each reconciliation.
 */
#include "net/APIClient.h"

#include "net/KeychainService.h"
#include "core/AppEvents.h"
#include "core/Clock.h"
#include "core/UserDefaults.h"

#include <QUuid>

// Token state, session generation and the reconciliation of the sign-in shared with other
// copies of the application. Every block under m_tokenMutex is short, waits on nothing
// and calls nothing that takes the mutex again; reconciliation, cache invalidation and
// notifications run outside it.

namespace {

// Revisions are compared as plain strings, so the upper-case form without braces has to be the
// same wherever one is made.
QString newCanonicalUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

} // namespace

// The caller holds m_tokenMutex. On false the tokens, revision and generation in memory are
// unchanged, because each refusal returns before the first member is assigned.
bool APIClient::installSignInLocked(const QString &accessToken, const QString &refreshToken, bool persist,
                                    const std::optional<QString> &expectedRevision)
{
    std::optional<QString> sessionID;
    std::optional<QString> revisionID;
    if (persist) {
        PersistedAuthEnvelope envelope;
        envelope.sessionID = newCanonicalUuid();
        envelope.revisionID = newCanonicalUuid();
        envelope.accessToken = accessToken;
        envelope.refreshToken = refreshToken;
        envelope.createdAt = m_keychain->currentTime();
        // With a known revision the stored envelope is replaced only if it still has that
        // revision; without one, the sign-in is added only if nothing is stored.
        if (expectedRevision) {
            if (!m_keychain->replaceAuthEnvelope(envelope, *expectedRevision))
                return false;
        } else {
            const auto added = m_keychain->addAuthEnvelopeIfAbsent(envelope);
            // Success alone is not enough: the envelope handed back must carry the revision
            // generated above, or the stored sign-in is not this one.
            if (added.status != KeychainStatus::success || !added.envelope
                || added.envelope->storageRevision() != *envelope.revisionID)
                return false;
        }
        // Written only once the keychain has taken the envelope, so a refused sign-in leaves these
        // records as they were.
        writeLoginMarker(envelope);
        m_keychain->clearLocalLogoutSuppression();
        m_keychain->latchDefaults().setValue(m_keychain->defaultsKey(QStringLiteral("keychainMigrationAttempted_v1")),
                                             true);
        sessionID = envelope.sessionID;
        revisionID = envelope.revisionID;
    }
    m_authToken = accessToken;
    m_refreshToken = refreshToken;
    m_sharedAuthSessionID = sessionID;
    m_sharedAuthRevisionID = revisionID;
    // A refresh still waiting to be saved belongs to the sign-in just replaced. Kept, it would be
    // written against the new revision and put the old tokens over the new ones.
    m_unsavedRefresh.reset();
    if (sessionID && m_authStateDefaults)
        m_authStateDefaults->setValue(lastSharedAuthSessionDefaultsKey(), *sessionID);
    // A refresh begun at generation 4 finds 5 here and installRefreshedCredentials() rejects its
    // tokens.
    ++m_authGeneration;
    m_shouldPersistTokenState = persist;
    return true;
}

// Without a snapshot the cached revision is expected and no generation is checked. With one, the
// generation must still match and the snapshot's revision is used even when empty, which selects
// the add-if-absent path.
bool APIClient::setTokens(const QString &accessToken, const QString &refreshToken, bool persist,
                          std::optional<SharedAuthPersistenceSnapshot> expectedPersistenceSnapshot)
{
    QMutexLocker lock(&m_tokenMutex);
    std::optional<QString> expectedRevision = m_sharedAuthRevisionID;
    if (expectedPersistenceSnapshot) {
        if (expectedPersistenceSnapshot->generation.value != m_authGeneration)
            return false;
        expectedRevision = expectedPersistenceSnapshot->revisionID;
    }
    return installSignInLocked(accessToken, refreshToken, persist, expectedRevision);
}

// The caller holds m_tokenMutex and runs afterClear() once it is released. The generation advances
// even for a session that was not persisted.
void APIClient::clearLocked()
{
    // Copied before the reset below, because the keychain deletion still needs to know which
    // session is ending.
    const std::optional<QString> sessionID = m_sharedAuthSessionID;
    m_authToken.reset();
    m_refreshToken.reset();
    m_sharedAuthSessionID.reset();
    m_sharedAuthRevisionID.reset();
    m_unsavedRefresh.reset();
    ++m_authGeneration;
    if (!m_shouldPersistTokenState)
        return;
    m_keychain->deletePersistedAuthTokens(sessionID);
    // Whatever remains stored after the deletion has a revision of its own. Remembering it lets
    // the next setTokens() replace that entry; an empty revision would make it try to add one
    // beside it and be refused.
    const auto stored = m_keychain->readAuthEnvelope();
    if (stored.envelope)
        m_sharedAuthRevisionID = stored.envelope->storageRevision();
}

void APIClient::afterClear(bool postInvalidationNotification)
{
    invalidateAllCaches();
    if (postInvalidationNotification)
        emit AppEvents::shared().pelloraAuthDidInvalidate();
}

void APIClient::clearTokens(bool postInvalidationNotification)
{
    {
        QMutexLocker lock(&m_tokenMutex);
        clearLocked();
    }
    afterClear(postInvalidationNotification);
}

// The first value tells whether the snapshot still described the session, the second whether
// anything was cleared. Comparing and clearing under one lock keeps a new sign-in from slipping in
// between and being wiped.
std::pair<bool, bool> APIClient::clearTokensIfSessionMatches(const AuthenticationSessionSnapshot &snapshot,
                                                             bool postInvalidationNotification)
{
    {
        QMutexLocker lock(&m_tokenMutex);
        if (snapshot.generation.value != m_authGeneration || snapshot.accessToken != m_authToken
            || snapshot.refreshToken != m_refreshToken)
            return {false, false};
        // Already signed out: the snapshot matches, but the generation stays and no caches are
        // dropped or notifications sent.
        if (!m_authToken && !m_refreshToken)
            return {true, false};
        clearLocked();
    }
    afterClear(postInvalidationNotification);
    return {true, true};
}

Outcome<APIError> APIClient::clearTokensIfCurrent(const AuthenticationSessionSnapshot &snapshot,
                                                  bool postInvalidationNotification)
{
    if (!clearTokensIfSessionMatches(snapshot, postInvalidationNotification).first)
        return APIError::stale();
    return Done{};
}

// Reconciles before locking, since reconciliation takes the mutex itself. The three values are
// then read under one lock and so belong together.
AuthenticationSessionSnapshot APIClient::authSessionSnapshot()
{
    reconcileCachedAuthWithSharedState();
    QMutexLocker lock(&m_tokenMutex);
    return {Generation{m_authGeneration}, m_authToken, m_refreshToken};
}

// Reconciling first can itself advance the generation, so a sign-out or account change made by
// another copy already yields false here. isCurrentInMemory() skips that keychain read.
bool APIClient::isCurrent(Generation generation)
{
    reconcileCachedAuthWithSharedState();
    return isCurrentInMemory(generation);
}

bool APIClient::isCurrentInMemory(Generation generation) const
{
    QMutexLocker lock(&m_tokenMutex);
    return generation.value == m_authGeneration;
}

APIClient::Generation APIClient::currentGeneration() const
{
    QMutexLocker lock(&m_tokenMutex);
    return Generation{m_authGeneration};
}

SharedAuthPersistenceSnapshot APIClient::sharedAuthPersistenceSnapshot()
{
    reconcileCachedAuthWithSharedState();
    QMutexLocker lock(&m_tokenMutex);
    return {Generation{m_authGeneration}, m_sharedAuthRevisionID};
}

bool APIClient::consumeInitialSharedAccountTransition()
{
    QMutexLocker lock(&m_tokenMutex);
    return std::exchange(m_initialSharedAccountTransitionPending, false);
}

// Answers from memory at once and leaves the keychain read to a queued call, so a change made by
// another copy shows up only in a later answer.
bool APIClient::isAuthenticated()
{
    scheduleSharedAuthReconciliation();
    QMutexLocker lock(&m_tokenMutex);
    return m_authToken.has_value();
}

void APIClient::scheduleSharedAuthReconciliation()
{
    const double uptime = m_clock->monotonicSeconds();
    {
        QMutexLocker lock(&m_tokenMutex);
        // At most one observation is queued, and they start at least 2 seconds apart: after one at
        // 10.0, a call at 11.5 is dropped and one at 12.0 goes through.
        if (!m_shouldPersistTokenState || m_sharedAuthObservationInFlight
            || uptime - m_lastSharedAuthObservationUptime < 2.0)
            return;
        m_sharedAuthObservationInFlight = true;
        m_lastSharedAuthObservationUptime = uptime;
    }
    // Runs later on the client's thread; dropped if the client is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            reconcileCachedAuthWithSharedState();
            QMutexLocker lock(&m_tokenMutex);
            m_sharedAuthObservationInFlight = false;
        },
        Qt::QueuedConnection);
}

void APIClient::reconcileCachedAuthWithSharedState()
{
    Generation observedGeneration;
    std::optional<QString> observedSession;
    std::optional<QString> observedRevision;
    {
        QMutexLocker lock(&m_tokenMutex);
        if (!m_shouldPersistTokenState)
            return;
        // Comes before the observation, so that a refresh saved now is observed under its new
        // revision.
        saveRefreshedSignInLocked();
        observedGeneration = Generation{m_authGeneration};
        observedSession = m_sharedAuthSessionID;
        observedRevision = m_sharedAuthRevisionID;
    }

    m_keychain->retryPendingSharedLogoutMarker();
    const std::optional<KeychainSignIn> stored = storedSignIn(observedSession);
    if (!stored)
        return;

    bool credentialsChanged = false;
    bool accountChanged = false;
    {
        QMutexLocker lock(&m_tokenMutex);
        // Applied only when this copy's own state did not move since it was observed.
        if (!m_shouldPersistTokenState || m_authGeneration != observedGeneration.value
            || m_sharedAuthRevisionID != observedRevision)
            return;
        // The keychain still shows the revision this copy's refresh replaces, which a locked
        // keyring kept it from writing: the refreshed tokens are the newer ones.
        if (m_unsavedRefresh && stored->revisionID == m_sharedAuthRevisionID)
            return;
        // Takes over the stored state whole, revision included. Advancing the generation is left
        // to the caller, because tokens merely refreshed by another copy must not make running
        // requests stale.
        auto adopt = [&](bool advance) {
            m_authToken = stored->accessToken;
            m_refreshToken = stored->accessToken ? stored->refreshToken : std::nullopt;
            m_sharedAuthSessionID = stored->sessionID;
            m_sharedAuthRevisionID = stored->revisionID;
            m_unsavedRefresh.reset();
            if (stored->sessionID && m_authStateDefaults)
                m_authStateDefaults->setValue(lastSharedAuthSessionDefaultsKey(), *stored->sessionID);
            if (advance)
                ++m_authGeneration;
        };
        const std::optional<QString> storedRefresh = stored->accessToken ? stored->refreshToken : std::nullopt;
        if (m_authToken && !stored->accessToken) {
            adopt(true);
            credentialsChanged = true;
        } else if (m_authToken == stored->accessToken && m_refreshToken == storedRefresh
                   && m_sharedAuthSessionID == stored->sessionID && m_sharedAuthRevisionID == stored->revisionID) {
            return;
        } else {
            // Same session with new tokens: generation 7 stays 7. Another session, or a sign-in
            // found while this copy was signed out, gives 8.
            accountChanged = stored->accessToken && stored->sessionID != observedSession;
            adopt(!stored->accessToken || accountChanged);
            credentialsChanged = true;
        }
    }
    // Refreshed tokens within one session leave caches alone and notify nobody; only a sign-out or
    // a change of session gets here.
    if (credentialsChanged && (!stored->accessToken || accountChanged)) {
        invalidateAllCaches();
        if (stored->accessToken)
            emit AppEvents::shared().pelloraAuthDidChange();
        else
            emit AppEvents::shared().pelloraAuthDidInvalidate();
    }
}

// An empty optional means there is nothing to act on. A value without an access token means signed
// out, which reconciliation then applies.
std::optional<APIClient::KeychainSignIn> APIClient::storedSignIn(const std::optional<QString> &observedSession)
{
    const auto read = m_keychain->readAuthEnvelope();
    if (read.status == KeychainStatus::itemNotFound) {
        // With no session observed there is nothing to sign out of; otherwise the missing envelope
        // counts as a sign-out.
        if (!observedSession)
            return std::nullopt;
        return KeychainSignIn{};
    }
    // An unreadable keychain never signs this copy out.
    if (read.status != KeychainStatus::success || !read.envelope)
        return std::nullopt;
    const PersistedAuthEnvelope &e = *read.envelope;
    // While a sign-out of this copy waits to be published, the login still stored is the one
    // the user signed out of: it counts as absent, so that the sign-out is never undone by
    // reading its tokens back. A newer sign-in ends the wait (the retry before this drops it).
    const bool signedOutHere = m_keychain->hasUnpublishedLogout();
    const bool login = e.state == PersistedAuthEnvelope::State::Login && e.accessToken && e.refreshToken;
    if (login && signedOutHere && !observedSession)
        return std::nullopt;
    KeychainSignIn stored;
    if (login && !signedOutHere)
        stored = {e.accessToken, e.refreshToken, e.sessionID, std::nullopt};
    // Set even when the entry is no usable login, so that a later sign-in can replace exactly this
    // entry.
    stored.revisionID = e.storageRevision();
    return stored;
}

// The caller holds m_tokenMutex. The tokens in memory are already the refreshed ones, so only the
// stored envelope and the cached revision can change here.
void APIClient::saveRefreshedSignInLocked()
{
    if (!m_unsavedRefresh)
        return;
    if (!m_sharedAuthRevisionID) {
        m_unsavedRefresh.reset();
        return;
    }
    const int status = m_keychain->replaceAuthEnvelopeStatus(*m_unsavedRefresh, *m_sharedAuthRevisionID);
    if (status == KeychainStatus::success) {
        writeLoginMarker(*m_unsavedRefresh);
        // The cached revision moves only now. Until then it names the envelope still stored, which
        // is how reconciliation recognises that the keychain is behind.
        m_sharedAuthRevisionID = m_unsavedRefresh->revisionID;
    } else if (status != KeychainStatus::itemNotFound) {
        return; // still not writable: tried again at the next reconciliation
    }
    // Saved, or another copy changed the stored sign-in first, whose state then wins.
    m_unsavedRefresh.reset();
}

// Called only after the keychain has accepted the envelope. One without a creation time is marked
// with time 0.
void APIClient::writeLoginMarker(const PersistedAuthEnvelope &envelope)
{
    m_keychain->save(QStringLiteral("v1:login:") + KeychainService::markerTime(envelope.createdAt.value_or(0)),
                     KeychainService::persistedMarkerAccount());
}

// Unlike setTokens(), this checks the generation on every call and does not fall back to the
// cached revision: an empty one means add-if-absent. An empty persist keeps the current mode.
bool APIClient::installSignInTokens(const QString &accessToken, const QString &refreshToken,
                                    std::optional<bool> persist, Generation generation,
                                    const std::optional<QString> &expectedRevision)
{
    QMutexLocker lock(&m_tokenMutex);
    if (generation.value != m_authGeneration)
        return false;
    return installSignInLocked(accessToken, refreshToken, persist.value_or(m_shouldPersistTokenState),
                               expectedRevision);
}
