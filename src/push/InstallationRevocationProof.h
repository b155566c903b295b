#pragma once

#include <QString>

class QDebug;

// The plain revocation secret of a retired installation identity.
struct InstallationRevocationProof
{
    QString installationId;
    QString revocationSecret;

    bool operator==(const InstallationRevocationProof &) const = default;

    // Names the installation; the secret is never part of it.
    QString description() const;
};

QDebug operator<<(QDebug debug, const InstallationRevocationProof &proof);
