#pragma once

#include "push/InstallationRegistrationContext.h"
#include "push/AccountNotificationQuarantine.h"
#include "push/DeviceTokenRegistrationCoordinator.h"
#include "push/RemoteNotificationPlatform.h"
#include "push/SignedAPNSEnvironmentResolver.h"
#include "core/Cancellation.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <chrono>
#include <optional>

class APIClient;
class AppState;
class Clock;

// The one owner of the notification permission and of remote delivery for the signed-in
// account. Delivery is safe only once a user is signed in, every queued revocation proof is
// settled, the pending device token is registered for this account, and the platform has
// been asked for a fresh token. Until that holds it retries every 121 seconds. On sign-out,
// or when the shared sign-in switches account, it wipes the previous account's
// notifications and registration state.
//
// The token state lives in the registration store and every server call goes through the
// registration coordinator; the service's own state is only the pending recovery.
// Notification payloads and taps are not handled here: they are routed next to this
// service, asking the coordinator's canPresentNotifications() first.
//
// Main thread only. In a unit-test host it stands down and reaches nothing outside.
class PushNotificationsService : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds deliveryRecoveryInterval{121};

    // Everything the service reaches outside itself; empty members take the application's.
    struct Dependencies
    {
        APIClient *api = nullptr;
        DeviceTokenRegistrationCoordinator *coordinator = nullptr;
        // None: this desktop's platform, owned by the service.
        RemoteNotificationPlatform *platform = nullptr;
        AppState *appState = nullptr;
        Clock *clock = nullptr;
        SignedAPNSEnvironmentResolver environmentResolver;
        // The version and build sent with every registration.
        QVariantMap applicationMetadata = InstallationRegistrationContext::applicationMetadata();
    };

    explicit PushNotificationsService(QObject *parent = nullptr);
    explicit PushNotificationsService(Dependencies dependencies, QObject *parent = nullptr);
    ~PushNotificationsService() override;

    static PushNotificationsService &shared();

    // At launch, and after a sign-in or account catch-up: when notifications are
    // authorised, makes delivery safe for the signed-in account.
    QCoro::Task<> bootstrapOnLaunch();
    QCoro::Task<> ensureReadyAfterSignIn();
    QCoro::Task<RemoteNotificationPlatform::AuthorizationStatus> refreshAuthorizationStatus();
    // On grant, delivery is made safe before this returns true.
    QCoro::Task<bool> requestPermission();
    void openSystemNotificationSettings();

    // Registers the pending device token; a problem worth telling is shown once.
    QCoro::Task<bool> attemptRegisterIfPossible(bool force = false, bool retryPendingProofs = true);
    QCoro::Task<> retryRegistrationAfterLogout();
    // A device token issued by the platform.
    QCoro::Task<> handleDeviceTokenRegistration(QByteArray deviceToken);
    // A click on a notification: brings the application forward and stages the payload's
    // destination for the main shell.
    void handleNotificationTap(const QVariantMap &userInfo);
    // Wipes the account's notifications and registration state.
    void clearRegistrationState(bool requiresOwnershipRepair = false);
    QCoro::Task<> retryPendingRevocationProofs();

    bool hasPendingDeliveryRecovery() const { return m_deliveryRecoveryTask.has_value(); }
    DeviceTokenRegistrationCoordinator &coordinator() const { return *m_coordinator; }
    RemoteNotificationPlatform &platform() const { return *m_platform; }

private:
    QCoro::Task<> establishSafeDeliveryAfterAuthentication();
    void scheduleDeliveryRecovery();
    void cancelDeliveryRecovery();
    static QCoro::Task<> runDeliveryRecovery(QPointer<PushNotificationsService> self, CancellationToken token);
    void requestRemoteToken();
    void presentRegistrationDiagnostic();
    DeviceTokenRegistrationCoordinator::AuthenticationCheck authenticationCheck() const;
    DeviceTokenRegistrationCoordinator::RegisterFunction registerFunction() const;

    Dependencies m_deps;
    QPointer<APIClient> m_api;
    QPointer<DeviceTokenRegistrationCoordinator> m_coordinator;
    RemoteNotificationPlatform *m_platform;
    AppState *m_appState;
    Clock *m_clock;
    AccountNotificationQuarantine m_accountTransitionActions;
    // The cancel token of the one pending delivery recovery.
    std::optional<CancellationToken> m_deliveryRecoveryTask;
};
