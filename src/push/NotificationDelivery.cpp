/*
 * Builds one process-wide callbacks object and wires it to the API client, the push service and
 * the notification center. The gate's questions and the tap handler look up their services at each
 * call, so they see the current state.
 */
#include "push/NotificationDelivery.h"

#include "push/DesktopNotificationCenter.h"
#include "push/DeviceTokenRegistrationCoordinator.h"
#include "push/NotificationCallbacks.h"
#include "push/PushNotificationsService.h"
#include "net/APIClient.h"

namespace NotificationDelivery {

namespace {

NotificationCallbacks *s_callbacks = nullptr;

} // namespace

void install()
{
    // A second object would connect to the center's click signal as well, and each click would be
    // handled twice.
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
    // The center is the parent and so owns the object.
    s_callbacks = new NotificationCallbacks(std::move(dependencies), &DesktopNotificationCenter::shared());
}

NotificationCallbacks *callbacks() { return s_callbacks; }

} // namespace NotificationDelivery
