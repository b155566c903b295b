#pragma once

#include "analytics/InboxReliabilityOutcome.h"
#include "analytics/InboxReliabilitySurface.h"
#include "core/Result.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <QVariantMap>

#include <functional>
#include <optional>

class AnalyticsClient;
class UserDefaults;

// The one gateway of product analytics: snake_case events with snake_case properties.
// Every event gets the application properties; before an account is identified only a
// short allow-list goes out, under an anonymous identity made for this run. Honours the
// user's switch, sends the launch and first-launch events, and sets the analytics client
// up lazily once a key and host are known. A build without an analytics key never sets the
// client up, and a unit-test host never touches it; the hooks work either way.
//
// Lives on the main thread. Calls from other threads (the REST client's request tasks) are
// handed to the main thread and run there in order, so the state needs no lock; the hooks
// therefore always run on the main thread. Read the identity state on the main thread.
class AnalyticsService : public QObject
{
    Q_OBJECT
public:
    using EventSink = std::function<void(const QString &event, const QVariantMap &properties)>;
    // The installation identity in the keychain: its value, none, or the keychain status
    // of a failed read.
    using InstallationIdentityLookup = std::function<Result<std::optional<QString>, int>()>;

    // The analytics settings that ship with the build.
    struct BundledConfiguration
    {
        QString apiKey;
        QString host;
        static BundledConfiguration fromBuild();
    };

    // Everything the service reaches outside itself; empty members take the application's.
    struct Dependencies
    {
        // Holds the switch, the stored key and host and the legacy keys.
        UserDefaults *standardDefaults = nullptr;
        AnalyticsClient *client = nullptr;
        std::function<BundledConfiguration()> bundledConfiguration;
        std::function<bool()> isAuthenticated;
        InstallationIdentityLookup installationIdentityLookup;
    };

    explicit AnalyticsService(QObject *parent = nullptr);
    explicit AnalyticsService(Dependencies dependencies, QObject *parent = nullptr);
    ~AnalyticsService() override;

    static AnalyticsService &shared();

    // Adds the application properties and hands the event on. Never fails, never waits.
    void track(const QString &event, const QVariantMap &properties = {});
    // Ignored when the id is blank after trimming.
    void identify(const QString &distinctId, const QVariantMap &properties = {});
    void reset();
    // Stores the switch and opts the client in or out; switching on may send the launch
    // event and a first-launch event that waited. `hasAuthenticatedSession` defaults to the
    // shared REST client's; `defaults` (the first-launch flags) to the standard ones.
    void setEnabled(bool enabled, std::optional<bool> hasAuthenticatedSession = std::nullopt,
                    UserDefaults *defaults = nullptr);
    // The stored switch; on when absent or not a Boolean.
    bool isEnabled() const;
    // Stores the switch and does nothing else.
    void setIsEnabled(bool enabled);

    void trackLaunchForSignedOutStart();
    // `defaults` holds the first-launch flags (the standard ones when null).
    void trackFirstLaunchIfNeeded(UserDefaults *defaults = nullptr, std::optional<bool> isExistingInstall = std::nullopt,
                                  std::optional<bool> hadOnboardingSessionId = std::nullopt);
    // Whether anything shows that the application ran here before. `isAuthenticated`
    // defaults to the shared REST client's, the lookup to the keychain's; a failed lookup
    // counts as evidence.
    static bool hasPriorInstallEvidence(UserDefaults &defaults, std::optional<bool> isAuthenticated = std::nullopt,
                                        std::optional<bool> hasSecureInstallationIdentity = std::nullopt,
                                        std::optional<bool> hadOnboardingSessionId = std::nullopt,
                                        const InstallationIdentityLookup &installationIdentityLookup = {});
    static Result<std::optional<QString>, int> defaultInstallationIdentityLookup();

    void startIfPossible();
    void setAnalytics(const QString &apiKey, const QString &host);
    QString analyticsApiKey() const;
    QString analyticsHost() const;
    // A key and host are stored and the build carries an analytics key.
    bool isConfigured() const;

    void trackInboxReliabilityOutcome(InboxReliabilityOutcome outcome, InboxReliabilitySurface surface);

    bool isIdentified() const { return m_isIdentified; }
    const std::optional<QString> &currentDistinctId() const { return m_currentDistinctId; }
    // The enriched person properties of the last identification; empty after reset().
    const QVariantMap &personProperties() const { return m_personProperties; }

    // Every tracked event, enriched, also when it is dropped later.
    const EventSink &debugEventSink() const { return m_debugEventSink; }
    void setDebugEventSink(EventSink sink) { m_debugEventSink = std::move(sink); }
    // Every event the service delivers, with the properties it is delivered with.
    const EventSink &capturedEventSink() const { return m_capturedEventSink; }
    void setCapturedEventSink(EventSink sink) { m_capturedEventSink = std::move(sink); }
    void setLaunchEventEmittedForTesting(bool emitted) { m_didEmitLaunchEvent = emitted; }

    static const QSet<QString> &preAuthAllowedEvents();
    static QString distributionChannel();

    // User-defaults keys.
    static QString enabledKey() { return QStringLiteral("pellora_analytics_enabled"); }
    static QString apiKeyKey() { return QStringLiteral("pellora_analytics_api_key"); }
    static QString hostKey() { return QStringLiteral("pellora_analytics_host"); }
    static QString firstLaunchTrackedKey() { return QStringLiteral("pellora_first_launch_tracked"); }
    static QString firstLaunchPendingKey() { return QStringLiteral("pellora_first_launch_pending"); }
    static QString legacyDistinctIdKey() { return QStringLiteral("pellora_distinct_id"); }
    static QString legacyInitializedKey() { return QStringLiteral("pellora_analytics_initialized"); }
    static QString installationIdentityAccount() { return QStringLiteral("pellora_installation_identity_v1"); }

private:
    QVariantMap enrich(QVariantMap properties) const;
    void trackPreAuthIfAllowed(const QString &event, QVariantMap enriched);
    void loadBundledConfigIfNeeded();
    bool buildCarriesAnalyticsKey() const;
    void emitLaunchEventIfNeeded();
    bool isAuthenticatedNow() const;
    UserDefaults &standardDefaults() const;
    AnalyticsClient &client() const;

    // Queues `call` on the main thread when the caller is elsewhere; true when it did.
    template<typename F>
    bool handedToOwnerThread(F &&call)
    {
        if (QThread::currentThread() == thread())
            return false;
        QMetaObject::invokeMethod(this, std::forward<F>(call), Qt::QueuedConnection);
        return true;
    }

    Dependencies m_deps;
    const QString m_preAuthSessionId;
    const QString m_preAuthAnalyticsSessionId;
    const QString m_preAuthDeviceId;
    bool m_sdkStarted = false;
    bool m_pendingReset = false;
    bool m_didEmitLaunchEvent = false;
    bool m_isIdentified = false;
    std::optional<QString> m_currentDistinctId;
    QVariantMap m_personProperties;
    EventSink m_debugEventSink;
    EventSink m_capturedEventSink;
};
