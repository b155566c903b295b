/*
 * Gathers the fields of a device-token registration in a fixed order: the identity, the two
 * metadata texts, then the push environment. The first step that fails ends the run with its
 * error, so a caller gets a full context or none.
 */
#include "push/InstallationRegistrationContext.h"

#include "core/ApplicationInfo.h"
#include "core/ClientPlatform.h"
#include "push/InstallationIdentityService.h"

QVariantMap InstallationRegistrationContext::applicationMetadata()
{
    return {{versionKey(), ApplicationInfo::version()}, {buildKey(), ApplicationInfo::build()}};
}

std::optional<QString> InstallationRegistrationContext::normalizedMetadata(const QVariant &value)
{
    // An absent map key arrives as an invalid variant and becomes empty text, so it fails like a
    // blank one. The limit applies after trimming: 64 characters pass, 65 give none.
    const QString text = value.isValid() ? value.toString().trimmed() : QString();
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    return text;
}

Result<InstallationRegistrationContext, InstallationRegistrationContext::Error> InstallationRegistrationContext::current(
    InstallationIdentityService &identityService, const SignedAPNSEnvironmentResolver &environmentResolver,
    const QVariantMap &metadata)
{
    const auto identity = identityService.currentIdentity();
    if (!identity.ok())
        return Error(identity.error());
    const auto version = normalizedMetadata(metadata.value(versionKey()));
    const auto build = normalizedMetadata(metadata.value(buildKey()));
    // The identity was obtained before this check, so a first call that fails here has already
    // stored a new identity.
    if (!version || !build)
        return Error(InstallationIdentityError::MissingAppMetadata);
    const QString hash = identity.value().revocationSecretHash();
    const auto environment = environmentResolver.resolve();
    if (!environment.ok())
        return Error(environment.error());
    return InstallationRegistrationContext{identity.value().installationId, ClientPlatform::distributionChannel(),
                                           *version, *build, hash, environment.value()};
}
