/*
 * Maps the entitlement to an environment name, ignoring letter case: "Development" gives
 * "sandbox", while "Staging" gives an unsupported error holding "staging". An empty reader
 * function counts as a missing entitlement.
 */
#include "push/SignedAPNSEnvironmentResolver.h"

Result<QString, SignedAPNSEnvironmentError> SignedAPNSEnvironmentResolver::resolve() const
{
    const std::optional<QVariant> raw = readEntitlement ? readEntitlement() : std::nullopt;
    if (!raw)
        return SignedAPNSEnvironmentError::missingEntitlement();
    const QString value = raw->toString().toLower();
    if (value == u"development")
        return QStringLiteral("sandbox");
    if (value == u"production")
        return QStringLiteral("production");
    return SignedAPNSEnvironmentError::unsupportedEntitlement(value);
}
