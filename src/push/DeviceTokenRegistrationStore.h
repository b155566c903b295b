#pragma once

#include "push/DeviceTokenRegistrationDiagnostic.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class Clock;
class UserDefaults;

// The device-token state that survives a restart: the token waiting to be registered, the
// last token the backend accepted and when, the markers of an unfinished identity rotation
// and ownership repair, and the registration problem to show. A value over the defaults
// store with no state of its own, so every copy sees the same values.
class DeviceTokenRegistrationStore
{
public:
    static QString pendingTokenKey() { return QStringLiteral("pellora_mac_pending_device_token"); }
    static QString lastRegisteredTokenKey() { return QStringLiteral("pellora_mac_last_registered_device_token"); }
    static QString lastRegisteredAtKey() { return QStringLiteral("pellora_mac_last_registered_device_token_at"); }
    static QString identityRotationPendingKey()
    {
        return QStringLiteral("pellora_mac_installation_identity_rotation_pending");
    }
    static QString ownershipRepairPendingKey()
    {
        return QStringLiteral("pellora_mac_device_token_ownership_repair_pending");
    }
    static QString ownershipRepairCompletionAuthorizedKey()
    {
        return QStringLiteral("pellora_mac_device_token_ownership_repair_completion_authorized");
    }
    static QString registrationDiagnosticKey()
    {
        return QStringLiteral("pellora_mac_device_token_registration_diagnostic");
    }
    static QString presentedDiagnosticKey() { return QStringLiteral("pellora_mac_device_token_presented_diagnostic"); }

    // Neither is owned; `clock` stamps the start of a repair (none: the shared clock).
    explicit DeviceTokenRegistrationStore(UserDefaults &defaults, const Clock *clock = nullptr);

    UserDefaults &defaults() const { return *m_defaults; }

    std::optional<QString> pendingToken() const;
    // Stores the trimmed token; a blank one leaves the stored token in place.
    void storePendingToken(const QString &token);

    std::optional<QString> lastRegisteredToken() const;
    std::optional<QDateTime> lastRegisteredAt() const;
    void markRegistered(const QString &token, const QDateTime &at);
    // Forgets the last registration.
    void clearRegistrationState();

    bool identityRotationPending() const;
    void markIdentityRotationPending();
    void clearIdentityRotationPending();

    std::optional<QDateTime> ownershipRepairStartedAt() const;
    // Also withdraws a completion authorisation.
    void markOwnershipRepairPending(const QDateTime &at);
    void clearOwnershipRepairPending();
    bool ownershipRepairCompletionAuthorized() const;
    // Only while a repair is running.
    void authorizeOwnershipRepairCompletion();

    std::optional<DeviceTokenRegistrationDiagnostic> registrationDiagnostic() const;
    void recordRegistrationDiagnostic(DeviceTokenRegistrationDiagnostic diagnostic);
    void clearRegistrationDiagnostic();
    void clearAccountScopedRegistrationDiagnostic();
    // The diagnostic to show now; each one is handed out once until it is cleared.
    std::optional<DeviceTokenRegistrationDiagnostic> registrationDiagnosticToPresent();

    // Forgets the tokens for an account change; with `requiresOwnershipRepair` and a token
    // stored, a repair starts now.
    void clearAll(bool requiresOwnershipRepair);
    // The last registered token, the pending token and `extra`, trimmed, without blanks
    // or repeats.
    QStringList tokensToUnregister(const std::optional<QString> &extra) const;

private:
    std::optional<QString> token(const QString &key) const;
    std::optional<QDateTime> date(const QString &key) const;

    UserDefaults *m_defaults;
    const Clock *m_clock;
};
