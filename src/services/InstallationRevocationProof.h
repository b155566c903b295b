#pragma once

#include <QString>

// The plain revocation secret of a retired installation identity.
struct InstallationRevocationProof
{
    QString installationId;
    QString revocationSecret;
};
