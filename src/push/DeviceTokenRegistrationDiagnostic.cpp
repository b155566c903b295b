/*
 * Turns a registration diagnostic into the text that is stored, back from that text, and into a
 * message for the user. The stored strings are written once, in the first function, and the
 * reverse lookup compares against its results, so the two directions cannot drift apart.
 */
#include "push/DeviceTokenRegistrationDiagnostic.h"

namespace DeviceTokenRegistrationDiagnostics {

QString rawValue(DeviceTokenRegistrationDiagnostic diagnostic)
{
    switch (diagnostic) {
    case DeviceTokenRegistrationDiagnostic::InvalidSignedAPNSEntitlement:
        return QStringLiteral("invalid_signed_apns_entitlement");
    case DeviceTokenRegistrationDiagnostic::SecureInstallationIdentityUnavailable:
        return QStringLiteral("secure_installation_identity_unavailable");
    case DeviceTokenRegistrationDiagnostic::InstallationLimitReached:
        return QStringLiteral("installation_limit_reached");
    }
    // Reached by a value outside the enumerators, such as a cast integer. With no default case, a
    // compiler can warn when a new enumerator lacks its text.
    return {};
}

std::optional<DeviceTokenRegistrationDiagnostic> fromRawValue(const QString &raw)
{
    // This list is kept by hand: an enumerator missing here could be stored but would read back as
    // nothing. The match is exact, so different case or added spaces give nullopt.
    for (const auto diagnostic : {DeviceTokenRegistrationDiagnostic::InvalidSignedAPNSEntitlement,
                                  DeviceTokenRegistrationDiagnostic::SecureInstallationIdentityUnavailable,
                                  DeviceTokenRegistrationDiagnostic::InstallationLimitReached}) {
        if (rawValue(diagnostic) == raw)
            return diagnostic;
    }
    return std::nullopt;
}

QString userMessage(DeviceTokenRegistrationDiagnostic diagnostic)
{
    switch (diagnostic) {
    case DeviceTokenRegistrationDiagnostic::InvalidSignedAPNSEntitlement:
        return QStringLiteral(
            "This Pellora build cannot register for notifications. Install an official build or contact support.");
    case DeviceTokenRegistrationDiagnostic::SecureInstallationIdentityUnavailable:
        return QStringLiteral("Pellora could not securely identify this computer for notifications. Restart Pellora "
                              "or contact support.");
    case DeviceTokenRegistrationDiagnostic::InstallationLimitReached:
        return QStringLiteral("This account has reached its Pellora device limit. Sign out on another device and try "
                              "again.");
    }
    return {};
}

} // namespace DeviceTokenRegistrationDiagnostics
