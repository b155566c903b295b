/*
 * Stores the sign-in as one encoded envelope in a KeychainStore and keeps the local sign-out
 * records in a UserDefaults latch beside it. Envelope reads go through readAuthEnvelope; envelope
 * writes either swap against the revision just read or add where nothing is stored. A sign-out
 * sets the latch first, then puts a logout envelope in place of the login, and leaves the session
 * id in the latch when that write fails. retryPendingSharedLogoutMarker later writes the missing
 * envelope, unless a login with another session id has been stored meanwhile.
 */
#include "services/KeychainService.h"

#include "app/ApplicationInfo.h"
#include "utilities/UserDefaults.h"

#include <QDateTime>
#include <QUuid>

namespace {

const QString pendingLogoutKey = QStringLiteral("pellora_pending_shared_logout_session_v1");
const QString localLogoutKey = QStringLiteral("pellora_local_logout_suppressed_v1");

QString newRevision() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

} // namespace

// Null defaults fall back to the standard ones and an empty clock to the system time in seconds
// with a millisecond fraction, so 1500 ms becomes 1.5.
KeychainService::KeychainService(QString serviceName, std::shared_ptr<KeychainStore> store,
                                 UserDefaults *latchDefaults, std::function<double()> currentTime,
                                 bool production)
    : m_service(std::move(serviceName)), m_store(std::move(store)),
      m_latch(latchDefaults ? latchDefaults : &UserDefaults::standard()),
      m_currentTime(currentTime ? std::move(currentTime)
                                : [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }),
      m_production(production)
{}

// The base URL is read once, when the static is built on the first call; a later change of the URL
// does not rename the service.
KeychainService &KeychainService::shared()
{
    // Until the Secret Service backend lands the sign-in lives for the process only.
    static KeychainService service(serviceName(ApplicationInfo::apiBaseUrl().toString()),
                                   std::make_shared<InMemoryKeychainStore>(), nullptr, {}, true);
    return service;
}

std::shared_ptr<KeychainService> KeychainService::hermetic(std::shared_ptr<InMemoryKeychainStore> store,
                                                          UserDefaults *latchDefaults)
{
    if (!store)
        store = std::make_shared<InMemoryKeychainStore>();
    if (!latchDefaults)
        latchDefaults = UserDefaults::inMemory();
    // The production flag stays false, so the latch keys carry the service name and cannot collide
    // with the application's own.
    return std::make_shared<KeychainService>(serviceName(ApplicationInfo::apiBaseUrl().toString()),
                                             std::move(store), latchDefaults);
}

QString KeychainService::serviceName(const QString &baseURL)
{
    const QUrl url(baseURL);
    QString host = url.host();
    // QUrl reports -1 when the URL names no port, so only an explicit port is added: host "h" with
    // port 8443 gives the suffix ".auth.h:8443", and without a port ".auth.h".
    if (url.port() > 0)
        host += u':' + QString::number(url.port());
    return ApplicationInfo::bundleIdentifier() + QStringLiteral(".auth") + (host.isEmpty() ? QString() : u'.' + host);
}

QString KeychainService::defaultsKey(const QString &key) const
{
    return m_production ? key : m_service + u'.' + key;
}

std::optional<PersistedAuthTokenPair> KeychainService::loadPersistedAuthTokenPair(bool)
{
    // There is no older storage layout on this platform, so nothing is migrated.
    const ReadResult read = readAuthEnvelope();
    if (read.status != KeychainStatus::success || !read.envelope)
        return std::nullopt;
    const PersistedAuthEnvelope &e = *read.envelope;
    // A logout envelope, or a login lacking either token, counts as not signed in.
    if (e.state != PersistedAuthEnvelope::State::Login || !e.accessToken || !e.refreshToken)
        return std::nullopt;
    return PersistedAuthTokenPair{*e.accessToken, *e.refreshToken, e.sessionID, e.storageRevision()};
}

KeychainService::ReadResult KeychainService::readAuthEnvelope()
{
    KeychainStore::Item item;
    const int status = m_store->read(m_service, envelopeAccount(), &item);
    if (status != KeychainStatus::success)
        return {status, std::nullopt};
    // An empty item reads as success without an envelope, so callers must test the envelope and
    // not just the status.
    if (item.data.isEmpty())
        return {KeychainStatus::success, std::nullopt};
    auto envelope = PersistedAuthEnvelope::decode(item.data);
    if (!envelope)
        return {KeychainStatus::decode, std::nullopt};
    return {KeychainStatus::success, std::move(envelope)};
}

bool KeychainService::replaceAuthEnvelope(const PersistedAuthEnvelope &envelope, const QString &expectedRevisionID)
{
    const KeychainStore::Item item{envelope.encode(), envelope.storageRevision()};
    // A revision that no longer matches and a failing store both come back as false; the caller
    // has to read again to tell them apart.
    return m_store->update(m_service, envelopeAccount(), item, expectedRevisionID) == KeychainStatus::success;
}

KeychainService::ReadResult KeychainService::addAuthEnvelopeIfAbsent(const PersistedAuthEnvelope &envelope)
{
    const KeychainStore::Item item{envelope.encode(), envelope.storageRevision()};
    const int status = m_store->add(m_service, envelopeAccount(), item);
    if (status == KeychainStatus::success)
        return {status, envelope};
    // Someone else's envelope got there first. The status is then that of the read and may be
    // success, so callers compare the envelope to learn whether theirs was stored.
    if (status == KeychainStatus::duplicateItem)
        return readAuthEnvelope();
    return {status, std::nullopt};
}

bool KeychainService::save(const QString &value, const QString &account)
{
    const KeychainStore::Item item{value.toUtf8(), {}};
    if (m_store->update(m_service, account, item, std::nullopt) == KeychainStatus::success)
        return true;
    const int added = m_store->add(m_service, account, item);
    // The item appeared between the failed update and the add, so one more update lets this value
    // win.
    if (added == KeychainStatus::duplicateItem)
        return m_store->update(m_service, account, item, std::nullopt) == KeychainStatus::success;
    return added == KeychainStatus::success;
}

std::optional<QString> KeychainService::load(const QString &account)
{
    KeychainStore::Item item;
    if (m_store->read(m_service, account, &item) != KeychainStatus::success)
        return std::nullopt;
    return QString::fromUtf8(item.data);
}

void KeychainService::clearLocalLogoutSuppression()
{
    // Both keys go together: a pending record left behind could make a later retry write a
    // sign-out that no longer applies.
    m_latch->remove(defaultsKey(localLogoutKey));
    m_latch->remove(defaultsKey(pendingLogoutKey));
}

void KeychainService::deletePersistedAuthTokens(const std::optional<QString> &loggedOutSessionID)
{
    QString sessionID = loggedOutSessionID.value_or(QString());
    // The session id has to be looked up before the envelope is overwritten below, since the
    // stored login is its only source here.
    if (sessionID.isEmpty()) {
        const ReadResult stored = readAuthEnvelope();
        sessionID = stored.envelope ? stored.envelope->sessionID : QString();
    }
    // Set before the shared write, so the sign-out already holds locally if that write fails.
    m_latch->setValue(defaultsKey(localLogoutKey), true);
    if (!writeLogoutEnvelope(sessionID))
        m_latch->setValue(defaultsKey(pendingLogoutKey), sessionID);
    save(QStringLiteral("v1:logout:") + markerTime(currentTime()), persistedMarkerAccount());
}

void KeychainService::retryPendingSharedLogoutMarker()
{
    const QString key = defaultsKey(pendingLogoutKey);
    if (!m_latch->contains(key))
        return;
    const QString sessionID = m_latch->stringValue(key);
    const ReadResult stored = readAuthEnvelope();
    // With "A" pending, a stored login of session "B" means someone has signed in since, and
    // writing the logout would end that newer sign-in. A stored login of "A" is still the one to
    // be ended.
    const bool superseded = stored.envelope && stored.envelope->state == PersistedAuthEnvelope::State::Login
        && stored.envelope->sessionID != sessionID;
    // The key stays when the write fails, so the next retry tries again.
    if (superseded || writeLogoutEnvelope(sessionID))
        m_latch->remove(key);
}

bool KeychainService::writeLogoutEnvelope(const QString &sessionID)
{
    PersistedAuthEnvelope logout;
    logout.state = PersistedAuthEnvelope::State::Logout;
    // Without a known session the logout gets a fresh id, so the field is never empty.
    logout.sessionID = sessionID.isEmpty() ? newRevision() : sessionID;
    logout.revisionID = newRevision();
    logout.createdAt = currentTime();
    const ReadResult stored = readAuthEnvelope();
    // Swaps against the revision read just above. If another copy writes in between, this returns
    // false and leaves that copy's envelope alone.
    if (stored.envelope)
        return replaceAuthEnvelope(logout, stored.envelope->storageRevision());
    // The comparison fails when another envelope was stored first, because the add then returns
    // that one.
    if (stored.status == KeychainStatus::itemNotFound)
        return addAuthEnvelopeIfAbsent(logout).envelope == logout;
    // An unreadable item is replaced whatever it holds, so that the sign-out is recorded.
    m_store->remove(m_service, envelopeAccount());
    return addAuthEnvelopeIfAbsent(logout).envelope == logout;
}

QString KeychainService::markerTime(double seconds)
{
    // The shortest form drops the fraction of whole seconds, so 12 gives "12" and becomes "12.0",
    // while 12.5 is left as it is.
    QString text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}
