#pragma once

#include "net/KeychainError.h"
#include "core/Result.h"

#include <QString>

#include <optional>

// The secure store behind the installation identity: one text item per key. The keychain
// service is the application's; tests use stores of their own.
class InstallationIdentitySecureStore
{
public:
    virtual ~InstallationIdentitySecureStore() = default;

    // The stored text, or none when no item exists; an error when the store cannot be read.
    virtual Result<std::optional<QString>, KeychainError> loadInstallationIdentity(const QString &key) = 0;
    virtual bool save(const QString &value, const QString &key) = 0;
    // Writes the identity text; by default as any other item.
    virtual bool saveInstallationIdentity(const QString &value, const QString &key) { return save(value, key); }
};
