/*
 * Keeps the installation id, its current revocation secret and the proofs of retired secrets
 * together as one JSON record in the secure store. The operations hold the lock from loading the
 * record to writing it back, so one change cannot overwrite another made through the same service.
 * Rotation can move the old secret into the queue, the coordinator sends the queued proofs, and
 * confirming a proof takes it out. A record that cannot be read or checked yields an error and is
 * left untouched.
 */
#include "push/InstallationIdentityService.h"

#include "core/Base64UrlSecret.h"
#include "net/KeychainService.h"
#include "net/InstallationIdentitySecureStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <span>

namespace {

constexpr int secretByteCount = 32;
// The length of 32 bytes in unpadded base64url: 256 bits at 6 bits per character is 42.67, rounded
// up to 43. Change both constants together.
constexpr qsizetype secretLength = 43;

bool isUuidText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return pattern.match(text).hasMatch();
}

bool isSecretText(const QString &text) { return Base64UrlSecret::isValid(text, secretLength, secretLength); }

bool isValidProof(const InstallationRevocationProof &proof)
{
    return isUuidText(proof.installationId) && isSecretText(proof.revocationSecret);
}

std::optional<QString> stringField(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<int> integerField(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // JSON numbers arrive as doubles. A fraction such as 1.5 is refused, and the bound keeps the
    // cast below within the range of int.
    if (std::trunc(number) != number || std::abs(number) > 1e9)
        return std::nullopt;
    return int(number);
}

// Checks the shape alone: an object with two string fields. Whether the strings form a usable
// proof is decided later by isValid.
std::optional<InstallationRevocationProof> decodeProof(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto id = stringField(object, QStringLiteral("installationId"));
    const auto secret = stringField(object, QStringLiteral("revocationSecret"));
    if (!id || !secret)
        return std::nullopt;
    return InstallationRevocationProof{*id, *secret};
}

} // namespace

// An empty `randomBytes` selects the system source; passing a function replaces it for every
// secret made here.
InstallationIdentityService::InstallationIdentityService(InstallationIdentitySecureStore &store,
                                                         RandomBytes randomBytes)
    : m_store(store), m_randomBytes(randomBytes ? std::move(randomBytes) : secureRandomBytes)
{}

InstallationIdentityService &InstallationIdentityService::shared()
{
    static InstallationIdentityService service(KeychainService::shared());
    return service;
}

std::optional<QByteArray> InstallationIdentityService::secureRandomBytes(int count)
{
    QByteArray bytes(count, '\0');
    if (!Base64UrlSecret::systemRandomBytes(std::span<std::byte>(reinterpret_cast<std::byte *>(bytes.data()),
                                                                 std::size_t(bytes.size()))))
        return std::nullopt;
    return bytes;
}

// MARK: operations

Result<PelloraInstallationIdentity, InstallationIdentityError> InstallationIdentityService::currentIdentity()
{
    // Held across load and write, so two first calls on this service cannot each create an
    // identity. loadState and persist do not lock and rely on the caller.
    QMutexLocker lock(&m_lock);
    auto loaded = loadState();
    // An unreadable or corrupt record must not lead to a new identity, which would overwrite the
    // queued proofs.
    if (!loaded.ok())
        return loaded.error();
    if (const auto &state = loaded.value())
        return PelloraInstallationIdentity{state->installationId, state->revocationSecret};
    auto created = makeNewState();
    if (!created.ok())
        return created.error();
    // The new identity is handed out after the write is confirmed, so no caller gets a secret that
    // was not stored.
    if (auto written = persist(created.value()); !written.ok())
        return written.error();
    return PelloraInstallationIdentity{created.value().installationId, created.value().revocationSecret};
}

// Replaces the secret and keeps the installation id. With id X, secret S1 and an empty queue, the
// result is X with S2 and the queue holding X with S1. Without `queueCurrentProof`, S1 is dropped
// and leaves no proof to send.
Result<PelloraInstallationIdentity, InstallationIdentityError> InstallationIdentityService::rotateCurrentSecret(
    bool queueCurrentProof)
{
    QMutexLocker lock(&m_lock);
    auto loaded = loadState();
    if (!loaded.ok())
        return loaded.error();
    SecureState state;
    if (loaded.value()) {
        state = *loaded.value();
    } else {
        // Nothing stored yet: the identity made here counts as the current one.
        auto created = makeNewState();
        if (!created.ok())
            return created.error();
        state = created.value();
    }
    if (queueCurrentProof) {
        const InstallationRevocationProof proof{state.installationId, state.revocationSecret};
        if (!state.pendingProofs.contains(proof)) {
            // A full queue refuses the rotation before anything is written, so the current secret
            // stays valid in the store. Confirming a proof makes room. A proof already queued
            // skips this check.
            if (state.pendingProofs.size() >= maximumPendingProofs)
                return InstallationIdentityError::PendingProofLimitReached;
            state.pendingProofs.append(proof);
        }
    }
    auto secret = makeRevocationSecret();
    if (!secret.ok())
        return secret.error();
    state.revocationSecret = secret.value();
    // The new secret and the old one's proof go out in a single write, so no record is saved with
    // the old secret replaced but its proof missing.
    if (auto written = persist(state); !written.ok())
        return written.error();
    return PelloraInstallationIdentity{state.installationId, state.revocationSecret};
}

Result<QList<InstallationRevocationProof>, InstallationIdentityError>
InstallationIdentityService::pendingRevocationProofs()
{
    QMutexLocker lock(&m_lock);
    auto loaded = loadState();
    if (!loaded.ok())
        return loaded.error();
    // Reading does not create an identity; with no record there is nothing to revoke.
    if (!loaded.value())
        return QList<InstallationRevocationProof>();
    // A snapshot: the lock is released on return, so the queue may change while the caller is
    // sending. The coordinator therefore reads it again after its pass.
    return loaded.value()->pendingProofs;
}

Result<Done, InstallationIdentityError> InstallationIdentityService::confirmRevocationProof(
    const InstallationRevocationProof &proof)
{
    QMutexLocker lock(&m_lock);
    auto loaded = loadState();
    if (!loaded.ok())
        return loaded.error();
    if (!loaded.value())
        return Done{};
    SecureState state = *loaded.value();
    // A proof no longer queued counts as confirmed, without a write, so confirming twice is
    // harmless.
    if (state.pendingProofs.removeAll(proof) == 0)
        return Done{};
    return persist(state);
}

// MARK: record

Result<std::optional<InstallationIdentityService::SecureState>, InstallationIdentityError>
InstallationIdentityService::loadState()
{
    const auto stored = m_store.loadInstallationIdentity(secureStateKey());
    if (!stored.ok())
        return InstallationIdentityError::SecureStorageUnavailable;
    // An empty optional means that nothing is stored yet, which callers must keep apart from an
    // error.
    if (!stored.value())
        return std::optional<SecureState>();
    auto state = decode(*stored.value());
    if (!state || !isValid(*state))
        return InstallationIdentityError::CorruptSecureState;
    return state;
}

Result<Done, InstallationIdentityError> InstallationIdentityService::persist(const SecureState &state)
{
    // Refuses a state that loadState would later reject as corrupt, before it can replace a good
    // record.
    if (!isValid(state))
        return InstallationIdentityError::SecureStorageUnavailable;
    const QString text = encode(state);
    if (!m_store.saveInstallationIdentity(text, secureStateKey()))
        return InstallationIdentityError::SecureStorageUnavailable;
    // Only an identical read-back counts as written.
    const auto readBack = m_store.loadInstallationIdentity(secureStateKey());
    if (!readBack.ok() || !readBack.value() || *readBack.value() != text)
        return InstallationIdentityError::SecureStorageUnavailable;
    return Done{};
}

Result<QString, InstallationIdentityError> InstallationIdentityService::makeRevocationSecret() const
{
    std::optional<QByteArray> bytes = m_randomBytes(secretByteCount);
    // The size is checked too, since a shorter result would encode to fewer than 43 characters.
    if (!bytes || bytes->size() != secretByteCount)
        return InstallationIdentityError::RandomGenerationFailed;
    QString secret = Base64UrlSecret::encode(*bytes);
    // Overwrites the raw bytes in this buffer once they are encoded; the secret lives on as text
    // in the returned string.
    bytes->fill('\0');
    return secret;
}

Result<InstallationIdentityService::SecureState, InstallationIdentityError>
InstallationIdentityService::makeNewState() const
{
    auto secret = makeRevocationSecret();
    if (!secret.ok())
        return secret.error();
    SecureState state;
    state.installationId = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    state.revocationSecret = secret.value();
    return state;
}

// The gate for both loading and saving. Another version number is treated as corrupt, not
// converted, and lowering `maximumPendingProofs` would make stored records with longer queues
// unreadable.
bool InstallationIdentityService::isValid(const SecureState &state)
{
    return state.version == 1 && isUuidText(state.installationId) && isSecretText(state.revocationSecret)
           && state.pendingProofs.size() <= maximumPendingProofs
           && std::all_of(state.pendingProofs.cbegin(), state.pendingProofs.cend(), isValidProof);
}

std::optional<InstallationIdentityService::SecureState> InstallationIdentityService::decode(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto version = integerField(object, QStringLiteral("version"));
    const auto id = stringField(object, QStringLiteral("installationId"));
    const auto secret = stringField(object, QStringLiteral("revocationSecret"));
    const QJsonValue proofs = object.value(QStringLiteral("pendingProofs"));
    // The array must be present even when no proof is queued; encode writes it empty in that case.
    if (!version || !id || !secret || !proofs.isArray())
        return std::nullopt;
    SecureState state;
    state.version = *version;
    state.installationId = *id;
    state.revocationSecret = *secret;
    for (const QJsonValue &value : proofs.toArray()) {
        auto proof = decodeProof(value);
        // One malformed proof rejects the whole record, as skipping it would silently lose a
        // revocation still owed.
        if (!proof)
            return std::nullopt;
        state.pendingProofs.append(*proof);
    }
    return state;
}

// The key names must match those decode looks up. A field added here but not there would be lost
// at the next load and save.
QString InstallationIdentityService::encode(const SecureState &state)
{
    // QJsonObject keeps its keys sorted, so the text is stable for the read-back comparison.
    QJsonArray proofs;
    for (const InstallationRevocationProof &proof : state.pendingProofs)
        proofs.append(QJsonObject{{QStringLiteral("installationId"), proof.installationId},
                                  {QStringLiteral("revocationSecret"), proof.revocationSecret}});
    const QJsonObject object{{QStringLiteral("installationId"), state.installationId},
                             {QStringLiteral("pendingProofs"), proofs},
                             {QStringLiteral("revocationSecret"), state.revocationSecret},
                             {QStringLiteral("version"), state.version}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
