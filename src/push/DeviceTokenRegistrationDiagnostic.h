#pragma once

#include <QString>

#include <optional>

// The registration problems the user is told about, once each. Only the installation limit
// belongs to the account; the other two describe the build or this computer.
enum class DeviceTokenRegistrationDiagnostic {
    InvalidSignedAPNSEntitlement,
    SecureInstallationIdentityUnavailable,
    InstallationLimitReached,
};

namespace DeviceTokenRegistrationDiagnostics {

// The snake_case value stored and sent to analytics.
QString rawValue(DeviceTokenRegistrationDiagnostic diagnostic);
std::optional<DeviceTokenRegistrationDiagnostic> fromRawValue(const QString &raw);
QString userMessage(DeviceTokenRegistrationDiagnostic diagnostic);

} // namespace DeviceTokenRegistrationDiagnostics
