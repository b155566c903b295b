#pragma once

#include "services/KeychainStore.h"
#include "services/PersistedAuthEnvelope.h"
#include "services/PersistedAuthTokenPair.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class UserDefaults;

// The application's secret storage: the sign-in envelope shared by every copy of the
// application, the persisted-sign-in marker and the installation secrets. Every write of
// the envelope is a compare-and-swap on its storage revision, so a copy never overwrites a
// sign-in it has not seen.
//
// This is the part the REST client needs; the Secret Service backend completes it.
class KeychainService
{
public:
    struct ReadResult
    {
        int status = KeychainStatus::itemNotFound;
        std::optional<PersistedAuthEnvelope> envelope;
    };

    // `production` marks the application's own service, whose latch keys are unprefixed.
    KeychainService(QString serviceName, std::shared_ptr<KeychainStore> store, UserDefaults *latchDefaults,
                    std::function<double()> currentTime = {}, bool production = false);

    // The application's service for the configured base URL, created on first use.
    static KeychainService &shared();
    // A service whose items live in memory (`store`, or a new one), named after the
    // configured base URL; what test clients are built with.
    static std::shared_ptr<KeychainService> hermetic(std::shared_ptr<InMemoryKeychainStore> store = {},
                                                     UserDefaults *latchDefaults = nullptr);
    // Service name derived from a base URL.
    static QString serviceName(const QString &baseURL);

    static QString envelopeAccount() { return QStringLiteral("pellora_auth_envelope_v2"); }
    static QString persistedMarkerAccount() { return QStringLiteral("pellora_auth_tokens_persisted_marker_v1"); }

    const QString &serviceName() const { return m_service; }
    QString installationServiceName() const { return m_service + QStringLiteral(".installation.dmg"); }
    // Seconds since 1970; stamps `createdAt` of every envelope.
    double currentTime() const { return m_currentTime(); }
    UserDefaults &latchDefaults() const { return *m_latch; }
    QString defaultsKey(const QString &key) const;

    // The stored sign-in, or nothing. Never fails.
    std::optional<PersistedAuthTokenPair> loadPersistedAuthTokenPair(bool migrateLegacy);
    ReadResult readAuthEnvelope();
    // Overwrites only when the stored revision equals `expectedRevisionID`.
    bool replaceAuthEnvelope(const PersistedAuthEnvelope &envelope, const QString &expectedRevisionID);
    // Adds only when nothing is stored; otherwise reports what is stored.
    ReadResult addAuthEnvelopeIfAbsent(const PersistedAuthEnvelope &envelope);
    bool save(const QString &value, const QString &account);
    std::optional<QString> load(const QString &account);

    void clearLocalLogoutSuppression();
    // Removes the stored tokens and records the sign-out for the other copies; when that
    // record cannot be written it is kept as pending and written by the next retry.
    void deletePersistedAuthTokens(const std::optional<QString> &loggedOutSessionID);
    void retryPendingSharedLogoutMarker();

    // Formats `createdAt` for the persisted marker ("1700000000.0", "1700000000.25").
    static QString markerTime(double seconds);

private:
    bool writeLogoutEnvelope(const QString &sessionID);

    QString m_service;
    std::shared_ptr<KeychainStore> m_store;
    UserDefaults *m_latch;
    std::function<double()> m_currentTime;
    bool m_production;
};
