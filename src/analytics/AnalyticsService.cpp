/*
 * Decides which events may leave the app, under which identity, and when the analytics client is
 * set up. Events are enriched, checked against the user's switch, then captured under the
 * signed-in identity or, before sign-in, let through only if they are on a short list. The client
 * is started lazily: paths that send call startIfPossible first, which copies the build's key and
 * host into the defaults and hands them to the client. Launch and first-launch events are guarded
 * by flags, the first in memory and the second in the defaults. On a unit test host the sinks
 * still see events but the client is left alone.
 */
#include "analytics/AnalyticsService.h"

#include "ApplicationInfoValues.h"
#include "core/AppStateKeys.h"
#include "core/ApplicationInfo.h"
#include "net/APIClient.h"
#include "analytics/AnalyticsClient.h"
#include "core/ClientPlatform.h"
#include "net/KeychainService.h"
#include "core/UITestMode.h"
#include "core/UserDefaults.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QUrl>
#include <QUuid>

namespace {

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// A build setting that was never filled in.
bool isUnexpanded(const QString &value) { return value.contains(QStringLiteral("$(")); }

QString osVersion() { return QSysInfo::prettyProductName(); }

} // namespace

AnalyticsService::BundledConfiguration AnalyticsService::BundledConfiguration::fromBuild()
{
    return {QStringLiteral(PELLORA_INFO_ANALYTICS_API_KEY), QStringLiteral(PELLORA_INFO_ANALYTICS_HOST)};
}

AnalyticsService::AnalyticsService(QObject *parent) : AnalyticsService(Dependencies(), parent) {}

// The three pre-auth ids are drawn once per service object, so signed-out events of one run share
// them, even across a reset.
AnalyticsService::AnalyticsService(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies)),
      m_preAuthSessionId(QStringLiteral("mac-anon-") + newUuid().toUpper()),
      m_preAuthAnalyticsSessionId(newUuid().toLower()), m_preAuthDeviceId(newUuid().toLower())
{
    // Whoever touches the service first, it works on the main thread.
    if (!parent && QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread())
        moveToThread(QCoreApplication::instance()->thread());
    // Filled in here because the set-up methods call it without testing it.
    if (!m_deps.bundledConfiguration)
        m_deps.bundledConfiguration = &BundledConfiguration::fromBuild;
}

AnalyticsService::~AnalyticsService() = default;

AnalyticsService &AnalyticsService::shared()
{
    static AnalyticsService *service = new AnalyticsService; // lives as long as the process
    return *service;
}

UserDefaults &AnalyticsService::standardDefaults() const
{
    return m_deps.standardDefaults ? *m_deps.standardDefaults : UserDefaults::standard();
}

AnalyticsClient &AnalyticsService::client() const
{
    return m_deps.client ? *m_deps.client : AnalyticsClient::shared();
}

bool AnalyticsService::isAuthenticatedNow() const
{
    return m_deps.isAuthenticated ? m_deps.isAuthenticated() : APIClient::shared().isAuthenticated();
}

const QSet<QString> &AnalyticsService::preAuthAllowedEvents()
{
    static const QSet<QString> allowed{"app_launched",        "app_first_launch",         "auth_sign_in_start",
                                       "auth_sign_in_failed", "auth_invitation_required", "auth_access_check_unavailable"};
    return allowed;
}

QString AnalyticsService::distributionChannel() { return ClientPlatform::distributionChannel(); }

// MARK: events

QVariantMap AnalyticsService::enrich(QVariantMap properties) const
{
    // These inserts replace properties of the same name given by the caller; an empty version or
    // build is sent as "unknown".
    const QString version = ApplicationInfo::version();
    const QString build = ApplicationInfo::build();
    properties.insert(QStringLiteral("app_version"), version.isEmpty() ? QStringLiteral("unknown") : version);
    properties.insert(QStringLiteral("build_number"), build.isEmpty() ? QStringLiteral("unknown") : build);
    properties.insert(QStringLiteral("platform"), ClientPlatform::platform());
    properties.insert(QStringLiteral("analytics_schema_version"), 2);
    return properties;
}

// When handedToOwnerThread returns true the call has been passed on and runs again from the
// lambda, so this pass must stop. The debug sink sees every event that gets past that point, even
// with analytics off or the event not allowed before sign-in; the captured sink sees only those
// that pass both tests.
void AnalyticsService::track(const QString &event, const QVariantMap &properties)
{
    if (handedToOwnerThread([this, event, properties] { track(event, properties); }))
        return;
    const QVariantMap enriched = enrich(properties);
    if (m_debugEventSink)
        m_debugEventSink(event, enriched);
    if (!isEnabled())
        return;
    if (!m_isIdentified) {
        trackPreAuthIfAllowed(event, enriched);
        return;
    }
    if (m_capturedEventSink)
        m_capturedEventSink(event, enriched);
    if (UITestMode::isUnitTestHost())
        return;
    startIfPossible();
    client().capture(event, enriched);
}

// Reached only from track, after the switch was tested, which is why it may opt the client in. The
// event goes out under the pre-auth session id passed explicitly, so the client's own current
// identity is neither used nor changed.
void AnalyticsService::trackPreAuthIfAllowed(const QString &event, QVariantMap enriched)
{
    if (!preAuthAllowedEvents().contains(event))
        return;
    enriched.insert(QStringLiteral("pre_auth"), true);
    enriched.insert(QStringLiteral("$process_person_profile"), false);
    enriched.insert(QStringLiteral("$session_id"), m_preAuthAnalyticsSessionId);
    enriched.insert(QStringLiteral("$device_id"), m_preAuthDeviceId);
    if (m_capturedEventSink)
        m_capturedEventSink(event, enriched);
    if (UITestMode::isUnitTestHost())
        return;
    startIfPossible();
    client().optIn();
    client().capture(event, enriched, m_preAuthSessionId);
}

void AnalyticsService::trackInboxReliabilityOutcome(InboxReliabilityOutcome outcome, InboxReliabilitySurface surface)
{
    track(QStringLiteral("inbox_reliability_outcome"),
          {{QStringLiteral("outcome"), InboxReliabilityOutcomes::rawValue(outcome)},
           {QStringLiteral("surface"), InboxReliabilitySurfaces::rawValue(surface)}});
}

// MARK: identity

void AnalyticsService::identify(const QString &distinctId, const QVariantMap &properties)
{
    if (handedToOwnerThread([this, distinctId, properties] { identify(distinctId, properties); }))
        return;
    const QString id = distinctId.trimmed();
    if (id.isEmpty())
        return;
    // Remembered even while analytics is off, so that setEnabled can hand the identity to the
    // client when the switch is turned on later.
    m_isIdentified = true;
    m_currentDistinctId = id;
    m_personProperties = enrich(properties);
    if (!isEnabled())
        return;
    if (!UITestMode::isUnitTestHost()) {
        startIfPossible();
        client().optIn();
        client().identify(id, m_personProperties);
    }
    emitLaunchEventIfNeeded();
}

void AnalyticsService::reset()
{
    if (handedToOwnerThread([this] { reset(); }))
        return;
    m_isIdentified = false;
    m_currentDistinctId.reset();
    m_personProperties.clear();
    if (UITestMode::isUnitTestHost())
        return;
    // A client that is not set up yet gets its reset from startIfPossible instead, through
    // m_pendingReset.
    if (m_sdkStarted)
        client().reset();
    else
        m_pendingReset = true;
}

// MARK: launch events

void AnalyticsService::emitLaunchEventIfNeeded()
{
    if (m_didEmitLaunchEvent)
        return;
    // Set before tracking and not cleared by reset, so signing out and in again does not repeat
    // the launch event.
    m_didEmitLaunchEvent = true;
    track(QStringLiteral("app_launched"), {{QStringLiteral("os_version"), osVersion()}});
}

void AnalyticsService::trackLaunchForSignedOutStart()
{
    if (handedToOwnerThread([this] { trackLaunchForSignedOutStart(); }))
        return;
    if (m_isIdentified || m_didEmitLaunchEvent || !isEnabled())
        return;
    emitLaunchEventIfNeeded();
}

// Sends the first-launch event at most once per defaults store, using two flags: tracked ends the
// matter, pending means a fresh install could not send yet. For example, a fresh install with
// analytics off sets pending; when the user later signs in and turns analytics on, pending skips
// the evidence test, which the signed-in session would now fail, and the event is sent. An
// existing install is marked tracked without sending.
void AnalyticsService::trackFirstLaunchIfNeeded(UserDefaults *defaults, std::optional<bool> isExistingInstall,
                                                std::optional<bool> hadOnboardingSessionId)
{
    if (handedToOwnerThread([this, defaults, isExistingInstall, hadOnboardingSessionId] {
            trackFirstLaunchIfNeeded(defaults, isExistingInstall, hadOnboardingSessionId);
        }))
        return;
    UserDefaults &flags = defaults ? *defaults : standardDefaults();
    if (flags.boolValue(firstLaunchTrackedKey()))
        return;
    if (!flags.boolValue(firstLaunchPendingKey())) {
        const bool fresh = isExistingInstall
            ? !*isExistingInstall
            : !hasPriorInstallEvidence(flags, isAuthenticatedNow(), std::nullopt, hadOnboardingSessionId,
                                       m_deps.installationIdentityLookup);
        if (!fresh) {
            flags.setValue(firstLaunchTrackedKey(), true);
            flags.remove(firstLaunchPendingKey());
            return;
        }
    }
    // Has to run before isConfigured, which reads the key and host that this call stores in the
    // defaults.
    startIfPossible();
    const bool canSend = isEnabled() && (UITestMode::isUnitTestHost() || isConfigured());
    if (!canSend) {
        flags.setValue(firstLaunchPendingKey(), true);
        return;
    }
    // Marked before the event is captured, so a batch that is lost later does not cause a second
    // first-launch event.
    flags.setValue(firstLaunchTrackedKey(), true);
    flags.remove(firstLaunchPendingKey());
    // No store hands this build a purchase receipt.
    track(QStringLiteral("app_first_launch"), {{QStringLiteral("distribution_channel"), distributionChannel()},
                                               {QStringLiteral("has_app_store_receipt"), false},
                                               {QStringLiteral("is_upgrade"), false},
                                               {QStringLiteral("os_version"), osVersion()}});
}

// Looks for signs that the app was used here before, stopping at the first one found. The optional
// arguments replace the live lookups when they hold a value, and the installation identity lookup
// comes last, only when nothing earlier settled the answer.
bool AnalyticsService::hasPriorInstallEvidence(UserDefaults &defaults, std::optional<bool> isAuthenticated,
                                               std::optional<bool> hasSecureInstallationIdentity,
                                               std::optional<bool> hadOnboardingSessionId,
                                               const InstallationIdentityLookup &installationIdentityLookup)
{
    if (isAuthenticated ? *isAuthenticated : APIClient::shared().isAuthenticated())
        return true;
    // These keys count only until startIfPossible removes them, so the evidence must be gathered
    // before the client is started.
    if (defaults.contains(legacyDistinctIdKey()) || defaults.contains(legacyInitializedKey()))
        return true;
    if (defaults.boolValue(AppStateKeys::isOnboarded()) || defaults.contains(AppStateKeys::preferences()))
        return true;
    if (hadOnboardingSessionId ? *hadOnboardingSessionId : defaults.contains(AppStateKeys::onboardingSessionId()))
        return true;
    if (hasSecureInstallationIdentity)
        return *hasSecureInstallationIdentity;
    const auto found = installationIdentityLookup ? installationIdentityLookup() : defaultInstallationIdentityLookup();
    // A failed lookup counts as evidence: only a lookup that succeeds and finds nothing lets the
    // install pass as new.
    return !found.ok() || found.value().has_value();
}

// The installation identity as the keychain service keeps it (its own service, with the
// older place read as a fallback): the lookup the first-launch decision makes.
Result<std::optional<QString>, int> AnalyticsService::defaultInstallationIdentityLookup()
{
    auto read = KeychainService::shared().loadInstallationIdentity(installationIdentityAccount());
    if (read.ok())
        return read.value();
    // Data that is not text still shows that an identity was stored here.
    if (read.error().kind == KeychainError::Kind::InvalidData)
        return std::optional<QString>(QString());
    return read.error().status;
}

// MARK: switch

bool AnalyticsService::isEnabled() const { return standardDefaults().boolValue(enabledKey(), true); }

void AnalyticsService::setIsEnabled(bool enabled) { standardDefaults().setValue(enabledKey(), enabled); }

// The switch itself is stored in the standard defaults; `defaults` only chooses where the
// first-launch flags are read. It is stored before anything else because the launch tracking and
// startIfPossible below test isEnabled.
void AnalyticsService::setEnabled(bool enabled, std::optional<bool> hasAuthenticatedSession, UserDefaults *defaults)
{
    if (handedToOwnerThread([this, enabled, hasAuthenticatedSession, defaults] {
            setEnabled(enabled, hasAuthenticatedSession, defaults);
        }))
        return;
    setIsEnabled(enabled);
    if (!enabled) {
        if (!UITestMode::isUnitTestHost())
            client().optOut();
        return;
    }
    if (!m_isIdentified && !(hasAuthenticatedSession ? *hasAuthenticatedSession : isAuthenticatedNow()))
        trackLaunchForSignedOutStart();
    if (!UITestMode::isUnitTestHost()) {
        startIfPossible();
        client().optIn();
        // Covers an identify that arrived while analytics was off: the client learns the id first,
        // so the launch event goes out under it.
        if (m_isIdentified && m_currentDistinctId) {
            client().identify(*m_currentDistinctId);
            emitLaunchEventIfNeeded();
        }
    }
    UserDefaults &flags = defaults ? *defaults : standardDefaults();
    if (flags.boolValue(firstLaunchPendingKey()))
        trackFirstLaunchIfNeeded(&flags);
}

// MARK: client set-up

void AnalyticsService::startIfPossible()
{
    if (handedToOwnerThread([this] { startIfPossible(); }))
        return;
    if (UITestMode::isUnitTestHost() || !isEnabled() || m_sdkStarted)
        return;
    standardDefaults().remove(legacyInitializedKey());
    loadBundledConfigIfNeeded();
    // A key left in the defaults by an earlier run is not enough; without one in this build the
    // client stays unstarted.
    if (!buildCarriesAnalyticsKey())
        return;
    const QString apiKey = analyticsApiKey();
    const QString host = analyticsHost();
    if (apiKey.isEmpty() || host.isEmpty())
        return;
    client().setup({apiKey, QUrl(host)});
    m_sdkStarted = true;
    // Applied before the caller goes on to identify or capture, so a reset from before the start
    // cannot wipe the identity that follows it.
    if (m_pendingReset) {
        client().reset();
        m_pendingReset = false;
    }
    standardDefaults().remove(legacyDistinctIdKey());
}

bool AnalyticsService::buildCarriesAnalyticsKey() const
{
    return !m_deps.bundledConfiguration().apiKey.trimmed().isEmpty();
}

void AnalyticsService::loadBundledConfigIfNeeded()
{
    const BundledConfiguration bundled = m_deps.bundledConfiguration();
    const QString apiKey = bundled.apiKey.trimmed();
    const QString host = bundled.host.trimmed();
    // An incomplete or unfilled pair, such as a host still reading "$(HOST)", leaves the stored
    // values as they are.
    if (apiKey.isEmpty() || host.isEmpty() || isUnexpanded(apiKey) || isUnexpanded(host))
        return;
    setAnalytics(apiKey, host);
}

void AnalyticsService::setAnalytics(const QString &apiKey, const QString &host)
{
    if (handedToOwnerThread([this, apiKey, host] { setAnalytics(apiKey, host); }))
        return;
    standardDefaults().setValue(apiKeyKey(), apiKey.trimmed());
    standardDefaults().setValue(hostKey(), host.trimmed());
    // Lets the next startIfPossible run the client's setup again instead of returning early.
    m_sdkStarted = false;
}

QString AnalyticsService::analyticsApiKey() const { return standardDefaults().stringValue(apiKeyKey()).trimmed(); }

QString AnalyticsService::analyticsHost() const { return standardDefaults().stringValue(hostKey()).trimmed(); }

bool AnalyticsService::isConfigured() const
{
    return buildCarriesAnalyticsKey() && !analyticsApiKey().isEmpty() && !analyticsHost().isEmpty();
}
