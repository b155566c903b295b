#include "NotificationDelivery.h"

#include "DesktopNotificationCenter.h"
#include "DeviceTokenRegistrationCoordinator.h"
#include "NotificationCallbacks.h"
#include "PushNotificationsService.h"
#include "services/APIClient.h"

namespace NotificationDelivery {

namespace {

NotificationCallbacks *s_callbacks = nullptr;

} // namespace

void install()
{
    if (s_callbacks)
        return;
    NotificationCallbacks::Dependencies dependencies;
    dependencies.client = &APIClient::shared();
    dependencies.isAuthenticated = [] { return APIClient::shared().isAuthenticated(); };
    dependencies.canPresentNotifications = [] {
        return PushNotificationsService::shared().coordinator().canPresentNotifications();
    };
    dependencies.handleTap = [](const QVariantMap &userInfo) {
        PushNotificationsService::shared().handleNotificationTap(userInfo);
    };
    dependencies.center = &DesktopNotificationCenter::shared();
    s_callbacks = new NotificationCallbacks(std::move(dependencies), &DesktopNotificationCenter::shared());
}

NotificationCallbacks *callbacks() { return s_callbacks; }

} // namespace NotificationDelivery
