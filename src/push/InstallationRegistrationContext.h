#pragma once

#include "push/InstallationIdentityError.h"
#include "push/SignedAPNSEnvironmentError.h"
#include "push/SignedAPNSEnvironmentResolver.h"
#include "core/Result.h"

#include <QString>
#include <QVariantMap>

#include <variant>

class InstallationIdentityService;

// What the device-token registration says about this installation. The push subsystem
// assembles it from the installation identity.
struct InstallationRegistrationContext
{
    using Error = std::variant<InstallationIdentityError, SignedAPNSEnvironmentError>;

    QString installationId;
    QString distributionChannel;
    QString appVersion;
    QString appBuild;
    QString revocationSecretHash; // SHA-256 of the revocation secret, 64 lower-case hex digits
    QString apnsEnvironment;      // "sandbox" or "production"

    bool operator==(const InstallationRegistrationContext &) const = default;

    // Keys of the application metadata: the version and the build.
    static QString versionKey() { return QStringLiteral("version"); }
    static QString buildKey() { return QStringLiteral("build"); }
    // This build's version and build numbers.
    static QVariantMap applicationMetadata();

    // The context of the current identity, creating the identity on first use. Fails with
    // the identity's error, MissingAppMetadata when the version or build is missing, or the
    // environment error.
    static Result<InstallationRegistrationContext, Error> current(
        InstallationIdentityService &identityService,
        const SignedAPNSEnvironmentResolver &environmentResolver = {},
        const QVariantMap &metadata = applicationMetadata());

    // The value's text, trimmed; none when that is empty or longer than 64 characters.
    static std::optional<QString> normalizedMetadata(const QVariant &value);
};
