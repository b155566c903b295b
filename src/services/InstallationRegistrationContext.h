#pragma once

#include <QString>

// What the device-token registration says about this installation. The push subsystem
// assembles it from the installation identity.
struct InstallationRegistrationContext
{
    QString installationId;
    QString distributionChannel;
    QString appVersion;
    QString appBuild;
    QString revocationSecretHash; // SHA-256 of the revocation secret, 64 lower-case hex digits
    QString apnsEnvironment;      // "sandbox" or "production"

    bool operator==(const InstallationRegistrationContext &) const = default;
};
