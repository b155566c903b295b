/*
 * Reads and writes the device-token state through the defaults store, one key per value and with
 * no cache. Readers treat a value of the wrong type as absent. An ownership repair goes from
 * marked to authorised to cleared, and the authorisation flag is dropped at both the start and the
 * end. An account change ties these parts together: it may start a repair, then forgets the
 * tokens.
 */
#include "push/DeviceTokenRegistrationStore.h"

#include "core/Clock.h"
#include "core/UserDefaults.h"

using namespace DeviceTokenRegistrationDiagnostics;

// Both pointers are kept, so the defaults store and the clock must outlive this object and its
// copies.
DeviceTokenRegistrationStore::DeviceTokenRegistrationStore(UserDefaults &defaults, const Clock *clock)
    : m_defaults(&defaults), m_clock(clock ? clock : &Clock::shared())
{}

// Trims on reading as well, because markRegistered stores its value as given. Blank text counts as
// no token.
std::optional<QString> DeviceTokenRegistrationStore::token(const QString &key) const
{
    const QVariant value = m_defaults->value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QDateTime> DeviceTokenRegistrationStore::date(const QString &key) const
{
    const QVariant value = m_defaults->value(key);
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid())
        return std::nullopt;
    return value.toDateTime();
}

// MARK: tokens

std::optional<QString> DeviceTokenRegistrationStore::pendingToken() const { return token(pendingTokenKey()); }

void DeviceTokenRegistrationStore::storePendingToken(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (!trimmed.isEmpty())
        m_defaults->setValue(pendingTokenKey(), trimmed);
}

std::optional<QString> DeviceTokenRegistrationStore::lastRegisteredToken() const
{
    return token(lastRegisteredTokenKey());
}

std::optional<QDateTime> DeviceTokenRegistrationStore::lastRegisteredAt() const { return date(lastRegisteredAtKey()); }

void DeviceTokenRegistrationStore::markRegistered(const QString &value, const QDateTime &at)
{
    m_defaults->setValue(lastRegisteredTokenKey(), value);
    m_defaults->setValue(lastRegisteredAtKey(), at);
}

void DeviceTokenRegistrationStore::clearRegistrationState()
{
    m_defaults->remove(lastRegisteredTokenKey());
    m_defaults->remove(lastRegisteredAtKey());
}

// MARK: markers

bool DeviceTokenRegistrationStore::identityRotationPending() const
{
    return m_defaults->boolValue(identityRotationPendingKey());
}

void DeviceTokenRegistrationStore::markIdentityRotationPending()
{
    m_defaults->setValue(identityRotationPendingKey(), true);
}

void DeviceTokenRegistrationStore::clearIdentityRotationPending() { m_defaults->remove(identityRotationPendingKey()); }

std::optional<QDateTime> DeviceTokenRegistrationStore::ownershipRepairStartedAt() const
{
    return date(ownershipRepairPendingKey());
}

void DeviceTokenRegistrationStore::markOwnershipRepairPending(const QDateTime &at)
{
    m_defaults->setValue(ownershipRepairPendingKey(), at);
    // An authorisation given for an earlier repair must not complete the one that starts here.
    m_defaults->remove(ownershipRepairCompletionAuthorizedKey());
}

void DeviceTokenRegistrationStore::clearOwnershipRepairPending()
{
    m_defaults->remove(ownershipRepairPendingKey());
    m_defaults->remove(ownershipRepairCompletionAuthorizedKey());
}

bool DeviceTokenRegistrationStore::ownershipRepairCompletionAuthorized() const
{
    return m_defaults->boolValue(ownershipRepairCompletionAuthorizedKey());
}

void DeviceTokenRegistrationStore::authorizeOwnershipRepairCompletion()
{
    // Without a readable start date nothing is written, so an authorisation arriving after the
    // repair was cleared leaves no flag behind.
    if (ownershipRepairStartedAt())
        m_defaults->setValue(ownershipRepairCompletionAuthorizedKey(), true);
}

// MARK: diagnostics

std::optional<DeviceTokenRegistrationDiagnostic> DeviceTokenRegistrationStore::registrationDiagnostic() const
{
    return fromRawValue(m_defaults->stringValue(registrationDiagnosticKey()));
}

void DeviceTokenRegistrationStore::recordRegistrationDiagnostic(DeviceTokenRegistrationDiagnostic diagnostic)
{
    // The presented marker stays as it is, so recording the same problem again does not show it a
    // second time.
    m_defaults->setValue(registrationDiagnosticKey(), rawValue(diagnostic));
}

void DeviceTokenRegistrationStore::clearRegistrationDiagnostic()
{
    m_defaults->remove(registrationDiagnosticKey());
    // With the marker gone, the same problem can be shown again if it comes back.
    m_defaults->remove(presentedDiagnosticKey());
}

void DeviceTokenRegistrationStore::clearAccountScopedRegistrationDiagnostic()
{
    // An absent diagnostic compares unequal to the limit, so nothing is cleared then.
    if (registrationDiagnostic() == DeviceTokenRegistrationDiagnostic::InstallationLimitReached)
        clearRegistrationDiagnostic();
}

std::optional<DeviceTokenRegistrationDiagnostic> DeviceTokenRegistrationStore::registrationDiagnosticToPresent()
{
    const auto diagnostic = registrationDiagnostic();
    if (!diagnostic)
        return std::nullopt;
    const QString raw = rawValue(*diagnostic);
    if (m_defaults->stringValue(presentedDiagnosticKey()) == raw)
        return std::nullopt;
    // The marker holds one value, the latest shown. If A is shown, then B is recorded and shown, a
    // newly recorded A is handed out again. It is set before the caller displays anything.
    m_defaults->setValue(presentedDiagnosticKey(), raw);
    return diagnostic;
}

// MARK: account changes

void DeviceTokenRegistrationStore::clearAll(bool requiresOwnershipRepair)
{
    // Must run before the removals below, which would leave no token to find. Without a stored
    // token, a repair already pending keeps its start date.
    if (requiresOwnershipRepair && (pendingToken() || lastRegisteredToken()))
        markOwnershipRepairPending(m_clock->now());
    m_defaults->remove(pendingTokenKey());
    clearRegistrationState();
    clearAccountScopedRegistrationDiagnostic();
}

QStringList DeviceTokenRegistrationStore::tokensToUnregister(const std::optional<QString> &extra) const
{
    QStringList tokens;
    // The order sets the order of the result: last registered "A", pending "A" and extra " B "
    // give "A", "B".
    for (const auto &candidate : {lastRegisteredToken(), pendingToken(), extra}) {
        if (!candidate)
            continue;
        const QString trimmed = candidate->trimmed();
        if (!trimmed.isEmpty() && !tokens.contains(trimmed))
            tokens.append(trimmed);
    }
    return tokens;
}
