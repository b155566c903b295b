#include "shell/ServiceWiring.h"

#include "analytics/AnalyticsService.h"
#include "net/APIClient.h"
#include "push/PushNotificationsService.h"
#include "state/AppState.h"

namespace ServiceWiring {

void connectClient(APIClient &client)
{
    QObject::connect(&client, &APIClient::failedReplyRecorded, &client, [](const QVariantMap &properties) {
        AnalyticsService::shared().track(QStringLiteral("api_error"), properties);
    });
    QObject::connect(&client, &APIClient::maintenanceObserved, &client,
                     [](const MaintenanceNotice &notice, const QDateTime &observedAt) {
                         AppState::shared().enterMaintenance(notice, observedAt);
                     });
    QObject::connect(&client, &APIClient::maintenanceEnded, &client,
                     [] { AppState::shared().clearMaintenanceNotice(); });
}

void bindApplicationState(AuthService::Dependencies &dependencies)
{
    dependencies.registerAuthenticatedAccount = [](qint64 accountId) {
        AppState::shared().registerAuthenticatedAccount(accountId);
    };
    dependencies.resetApplicationState = [] { AppState::shared().reset(); };
}

} // namespace ServiceWiring

// The shared instances are made here, with their bindings, on first use.

APIClient &APIClient::shared()
{
    static APIClient *client = [] {
        auto *made = new APIClient; // lives as long as the process
        ServiceWiring::connectClient(*made);
        return made;
    }();
    return *client;
}

AuthService &AuthService::shared()
{
    static AuthService *service = [] {
        AuthService::Dependencies dependencies;
        dependencies.clearPushRegistrationState = [](bool requiresOwnershipRepair) {
            PushNotificationsService::shared().clearRegistrationState(requiresOwnershipRepair);
        };
        ServiceWiring::bindApplicationState(dependencies);
        return new AuthService(std::move(dependencies));
    }();
    return *service;
}
