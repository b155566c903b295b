#pragma once

#include "push/InstallationRevocationProof.h"
#include "push/InstallationIdentityError.h"
#include "push/PelloraInstallationIdentity.h"
#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <optional>

class InstallationIdentitySecureStore;

// The owner of this installation's identity record in the keychain: the installation id,
// the current revocation secret and the proofs of retired secrets that the backend has not
// settled yet (at most eight, oldest first). The record is written only when valid and
// counts as written only when it reads back identically; a record that fails validation is
// reported as corrupt and never replaced.
//
// May be called from any thread: every operation holds one mutex from its read to its write.
class InstallationIdentityService
{
public:
    // `count` secure random bytes, or none when the system cannot provide them.
    using RandomBytes = std::function<std::optional<QByteArray>(int count)>;

    static QString secureStateKey() { return QStringLiteral("pellora_installation_identity_v1"); }
    static constexpr int maximumPendingProofs = 8;

    // `store` is not owned and must outlive the service.
    explicit InstallationIdentityService(InstallationIdentitySecureStore &store,
                                         RandomBytes randomBytes = secureRandomBytes);

    // Over the application's keychain, created on first use.
    static InstallationIdentityService &shared();
    // The kernel's generator.
    static std::optional<QByteArray> secureRandomBytes(int count);

    // Creates and stores the identity when none exists.
    Result<PelloraInstallationIdentity, InstallationIdentityError> currentIdentity();
    // The same id with a new secret; with `queueCurrentProof` the replaced secret's proof is
    // queued first.
    Result<PelloraInstallationIdentity, InstallationIdentityError> rotateCurrentSecret(bool queueCurrentProof);
    // Oldest first; empty when no record exists.
    Result<QList<InstallationRevocationProof>, InstallationIdentityError> pendingRevocationProofs();
    // Removes the proof from the queue; nothing is written when it is not queued.
    Result<Done, InstallationIdentityError> confirmRevocationProof(const InstallationRevocationProof &proof);

private:
    struct SecureState
    {
        int version = 1;
        QString installationId;
        QString revocationSecret;
        QList<InstallationRevocationProof> pendingProofs;
    };

    // Callers hold m_lock.
    Result<std::optional<SecureState>, InstallationIdentityError> loadState();
    Result<Done, InstallationIdentityError> persist(const SecureState &state);
    Result<QString, InstallationIdentityError> makeRevocationSecret() const;
    Result<SecureState, InstallationIdentityError> makeNewState() const;

    static bool isValid(const SecureState &state);
    static std::optional<SecureState> decode(const QString &text);
    static QString encode(const SecureState &state);

    InstallationIdentitySecureStore &m_store;
    RandomBytes m_randomBytes;
    QMutex m_lock;
};
