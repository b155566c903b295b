#pragma once

#include <QString>

class QDebug;

// This installation's durable identity: a random id and the revocation secret whose hash
// the backend keeps. The secret lives only in the keychain record and in memory.
struct PelloraInstallationIdentity
{
    QString installationId;   // lower-case UUID, 36 characters
    QString revocationSecret; // 43 characters of URL-safe Base64

    // SHA-256 over the secret's text, 64 lower-case hexadecimal digits.
    QString revocationSecretHash() const;

    // Names the installation; the secret is never part of it.
    QString description() const;

    bool operator==(const PelloraInstallationIdentity &) const = default;
};

QDebug operator<<(QDebug debug, const PelloraInstallationIdentity &identity);
