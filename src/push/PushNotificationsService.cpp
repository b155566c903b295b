/*
 * Brings push delivery to a registered state for the signed-in account. Launch, sign-in and a
 * permission grant all lead to establishSafeDeliveryAfterAuthentication(), which settles
 * revocation proofs, registers the pending token and then asks the platform for a fresh one. That
 * token comes back through deviceTokenReceived, is stored in the coordinator and registered in
 * turn. A proof or registration step that fails there schedules one delayed rerun, held in
 * m_deliveryRecoveryTask. Coroutines that need the service after a wait hold a QPointer to it and
 * check that before touching members again.
 */
#include "push/PushNotificationsService.h"

#include "push/PushEndpoints.h"

#include "state/AppState.h"
#include "state/PendingNavigation.h"
#include "net/APIClient.h"
#include "analytics/AnalyticsService.h"
#include "push/LinuxRemoteNotificationPlatform.h"
#include "push/NotificationTapHandling.h"
#include "core/UITestMode.h"
#include "core/Clock.h"
#include "core/Logging.h"

namespace {

// Builds the installation's registration context, then sends the token. A context that
// cannot be built fails the registration without sending anything.
QCoro::Task<Outcome<DeviceTokenRegistrationError>> registerWithInstallationContext(
    QPointer<APIClient> api, InstallationIdentityService *identityService,
    SignedAPNSEnvironmentResolver environmentResolver, QVariantMap metadata, QString token)
{
    const auto context = InstallationRegistrationContext::current(*identityService, environmentResolver, metadata);
    // The context error is a variant; visiting it turns whichever alternative it holds into the
    // one registration error type.
    if (!context.ok())
        co_return std::visit([](const auto &error) { return DeviceTokenRegistrationError(error); }, context.error());
    // The client is tracked by a QPointer, so one that has been destroyed reports a stale request
    // here instead of being dereferenced below.
    if (!api)
        co_return DeviceTokenRegistrationError(APIError::stale());
    auto registrationTask = PushEndpoints::registerDeviceToken(*api, token, context.value());
    const Outcome<APIError> outcome = co_await registrationTask;
    if (!outcome.ok())
        co_return DeviceTokenRegistrationError(outcome.error());
    co_return Done{};
}

} // namespace

PushNotificationsService::PushNotificationsService(QObject *parent)
    : PushNotificationsService(Dependencies(), parent)
{}

// The initialisers depend on the members' declaration order: m_deps is filled first because the
// others read it, and m_platform must be set before the quarantine actions, which dereference it.
PushNotificationsService::PushNotificationsService(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies)),
      m_api(m_deps.api ? m_deps.api : &APIClient::shared()),
      m_coordinator(m_deps.coordinator ? m_deps.coordinator : &DeviceTokenRegistrationCoordinator::shared()),
      m_platform(m_deps.platform ? m_deps.platform : new LinuxRemoteNotificationPlatform(this)),
      m_appState(m_deps.appState ? m_deps.appState : &AppState::shared()),
      m_clock(m_deps.clock ? m_deps.clock : &Clock::shared()),
      m_accountTransitionActions(AccountNotificationQuarantine::live(*m_platform))
{
    // The handler takes its token by value, so the coroutine keeps its own copy after the signal's
    // reference has gone. Its task is dropped here; nothing waits for the registration.
    connect(m_platform, &RemoteNotificationPlatform::deviceTokenReceived, this,
            [this](const QByteArray &token) { handleDeviceTokenRegistration(token); });
}

PushNotificationsService::~PushNotificationsService() { cancelDeliveryRecovery(); }

PushNotificationsService &PushNotificationsService::shared()
{
    static auto *service = new PushNotificationsService(); // lives as long as the process
    return *service;
}

// MARK: permission and readiness

QCoro::Task<> PushNotificationsService::bootstrapOnLaunch()
{
    // The service may be destroyed while the permission is being read, so `self` is tested before
    // the delivery step uses any member.
    QPointer<PushNotificationsService> self(this);
    if (UITestMode::isUnitTestHost())
        co_return;
    auto statusTask = refreshAuthorizationStatus();
    const auto status = co_await statusTask;
    // Provisional and ephemeral grants do not count.
    if (!self || status != RemoteNotificationPlatform::AuthorizationStatus::Authorized)
        co_return;
    auto deliveryTask = establishSafeDeliveryAfterAuthentication();
    co_await deliveryTask;
}

// Sign-in takes the same path as launch: without an authorised permission it stops there, and it
// does not prompt the user.
QCoro::Task<> PushNotificationsService::ensureReadyAfterSignIn()
{
    auto readyTask = bootstrapOnLaunch();
    co_await readyTask;
}

// Passes on the platform's current answer; nothing is cached, so each call asks again.
QCoro::Task<RemoteNotificationPlatform::AuthorizationStatus> PushNotificationsService::refreshAuthorizationStatus()
{
    auto statusTask = m_platform->authorizationStatus();
    const auto status = co_await statusTask;
    co_return status;
}

QCoro::Task<bool> PushNotificationsService::requestPermission()
{
    QPointer<PushNotificationsService> self(this);
    if (UITestMode::isUnitTestHost())
        co_return false;
    auto requestTask = m_platform->requestAuthorization();
    const std::optional<bool> granted = co_await requestTask;
    // A refusal and a failed request (none) both end as false. After a grant the result is true
    // even if delivery could not be completed yet, because recovery then carries on by itself.
    if (!self || !granted.value_or(false))
        co_return false;
    auto deliveryTask = establishSafeDeliveryAfterAuthentication();
    co_await deliveryTask;
    co_return true;
}

void PushNotificationsService::openSystemNotificationSettings() { m_platform->openNotificationSettings(); }

// MARK: safe delivery

QCoro::Task<> PushNotificationsService::establishSafeDeliveryAfterAuthentication()
{
    QPointer<PushNotificationsService> self(this);
    if (!m_api || !m_coordinator || !m_api->isAuthenticated())
        co_return;
    // Taken before the first wait, so that the end of this method can tell whether the token
    // changed in the meantime.
    const std::optional<QString> snapshot = m_coordinator->pendingToken();
    auto proofsTask = m_coordinator->retryPendingRevocationProofs();
    const bool proofsSettled = co_await proofsTask;
    if (!self || !m_coordinator)
        co_return;
    // Unsettled proofs block registration: the pending token is not sent until a later run finds
    // them settled.
    if (!proofsSettled) {
        scheduleDeliveryRecovery();
        co_return;
    }
    // With nothing to register, this run ends by asking for a token. Its arrival starts
    // handleDeviceTokenRegistration(), which does the registering.
    if (!m_coordinator->pendingToken()) {
        requestRemoteToken();
        co_return;
    }
    // Forced, and without retrying the proofs, which were settled just above.
    auto registrationTask = attemptRegisterIfPossible(true, false);
    const bool registered = co_await registrationTask;
    if (!self || !m_coordinator)
        co_return;
    if (!registered) {
        scheduleDeliveryRecovery();
        co_return;
    }
    // Ask for a fresh token, unless a newer one arrived while this one was registered.
    if (snapshot && m_coordinator->pendingToken() == snapshot)
        requestRemoteToken();
}

// Keeps at most one recovery pending. A second call leaves the first deadline alone: scheduled at
// 0 s and called again at 100 s, it still runs at 121 s.
void PushNotificationsService::scheduleDeliveryRecovery()
{
    if (m_deliveryRecoveryTask)
        return;
    const CancellationToken token;
    m_deliveryRecoveryTask = token;
    // The returned task is discarded; a QCoro task starts at once and runs on without its handle,
    // so the token is the way to stop it.
    runDeliveryRecovery(QPointer<PushNotificationsService>(this), token);
}

QCoro::Task<> PushNotificationsService::runDeliveryRecovery(QPointer<PushNotificationsService> self,
                                                           CancellationToken token)
{
    auto sleepTask = self->m_clock->sleep(deliveryRecoveryInterval, token);
    co_await sleepTask;
    // Checked before `self` is used: cancellation covers a recovery that is no longer wanted, and
    // the QPointer covers a service destroyed during the sleep.
    if (token.isCancelled() || !self)
        co_return;
    // Cleared before the run, so that a run that fails again schedules the next one.
    self->m_deliveryRecoveryTask.reset();
    auto deliveryTask = self->establishSafeDeliveryAfterAuthentication();
    co_await deliveryTask;
}

// Cancels before forgetting the token, since the sleeping coroutine checks its own copy when it
// wakes. Resetting the member also lets a new recovery be scheduled straight away.
void PushNotificationsService::cancelDeliveryRecovery()
{
    if (m_deliveryRecoveryTask)
        m_deliveryRecoveryTask->cancel();
    m_deliveryRecoveryTask.reset();
}

void PushNotificationsService::requestRemoteToken()
{
    if (UITestMode::isUnitTestHost() || !m_api || !m_api->isAuthenticated())
        return;
    m_platform->registerForRemoteNotifications();
}

// MARK: registration

DeviceTokenRegistrationCoordinator::AuthenticationCheck PushNotificationsService::authenticationCheck() const
{
    // Captures the client pointer rather than `this`, so the check does not depend on the service
    // still existing. A destroyed client counts as not signed in.
    return [api = m_api] { return api && api->isAuthenticated(); };
}

// Needs a live coordinator, which attemptRegisterIfPossible() has checked before calling. The
// resolver and metadata are copied into the closure, so a registration under way does not read
// them from the service.
DeviceTokenRegistrationCoordinator::RegisterFunction PushNotificationsService::registerFunction() const
{
    return [api = m_api, identityService = &m_coordinator->identityService(), resolver = m_deps.environmentResolver,
            metadata = m_deps.applicationMetadata](QString token) {
        return registerWithInstallationContext(api, identityService, resolver, metadata, std::move(token));
    };
}

// Returns whether the token was registered. A failure is only reported here; scheduling a retry
// for it is left to establishSafeDeliveryAfterAuthentication().
QCoro::Task<bool> PushNotificationsService::attemptRegisterIfPossible(bool force, bool retryPendingProofs)
{
    QPointer<PushNotificationsService> self(this);
    if (UITestMode::isUnitTestHost() || !m_coordinator)
        co_return false;
    auto attemptTask = m_coordinator->attemptRegisterIfPossible(force, authenticationCheck(), registerFunction(), false,
                                                                retryPendingProofs);
    const bool registered = co_await attemptTask;
    // With the service or coordinator gone, the result is still passed on, but no diagnostic or
    // recovery is touched.
    if (!self || !m_coordinator)
        co_return registered;
    if (!registered) {
        presentRegistrationDiagnostic();
        co_return false;
    }
    // Registered, but notifications stay held back (a sign-out, a rotation or a repair is
    // under way): keep recovering until that has passed.
    if (!m_coordinator->canPresentNotifications())
        scheduleDeliveryRecovery();
    else
        cancelDeliveryRecovery();
    co_return true;
}

QCoro::Task<> PushNotificationsService::retryRegistrationAfterLogout()
{
    auto attemptTask = attemptRegisterIfPossible(true, true);
    co_await attemptTask;
}

void PushNotificationsService::presentRegistrationDiagnostic()
{
    // The coordinator decides whether there is anything to tell; none means no log entry, no
    // analytics event and no message.
    const auto diagnostic = m_coordinator->registrationDiagnosticToPresent();
    if (!diagnostic)
        return;
    const QString code = DeviceTokenRegistrationDiagnostics::rawValue(*diagnostic);
    qCWarning(lcPush) << "Device token registration problem:" << code;
    AnalyticsService::shared().track(QStringLiteral("apns_registration_configuration_error"),
                                     {{QStringLiteral("code"), code}});
    m_appState->stagePendingNavigation(
        PendingNavigation::infoMessage(DeviceTokenRegistrationDiagnostics::userMessage(*diagnostic)), std::nullopt);
}

QCoro::Task<> PushNotificationsService::handleDeviceTokenRegistration(QByteArray deviceToken)
{
    if (UITestMode::isUnitTestHost() || !m_coordinator)
        co_return;
    // Stored before the attempt, so the token is already pending when registration looks for it.
    // It is kept as lower-case hex text: the bytes 0A FF become "0aff".
    m_coordinator->storePendingToken(QString::fromLatin1(deviceToken.toHex()));
    auto attemptTask = attemptRegisterIfPossible(false, true);
    co_await attemptTask;
}

// MARK: account changes

void PushNotificationsService::handleNotificationTap(const QVariantMap &userInfo)
{
    NotificationTapHandling::handle(userInfo, AppState::shared(), AnalyticsService::shared(),
                                    &NotificationTapHandling::activateApplication);
}

void PushNotificationsService::clearRegistrationState(bool requiresOwnershipRepair)
{
    if (UITestMode::isUnitTestHost())
        return;
    // Recovery is stopped first, so that a waiting run cannot start registering again after the
    // state is wiped. The platform clean-up runs even when the coordinator has gone.
    cancelDeliveryRecovery();
    m_accountTransitionActions.perform();
    if (m_coordinator)
        m_coordinator->clearAll(requiresOwnershipRepair);
}

QCoro::Task<> PushNotificationsService::retryPendingRevocationProofs()
{
    if (!m_coordinator)
        co_return;
    // Whether the proofs were settled is ignored here, and no recovery is scheduled for those that
    // were not.
    auto proofsTask = m_coordinator->retryPendingRevocationProofs();
    co_await proofsTask;
}
