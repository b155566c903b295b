/*
 * Wraps the push service in four functions, each holding a QPointer to it, so the struct can
 * outlive the service. The three asynchronous ones hand the pointer to a coroutine that tests it
 * before its one call and does not touch the service after the await.
 */
#include "onboardinglater/AlertPermissionAccess.h"

#include "push/PushNotificationsService.h"

#include <QPointer>

namespace {

QCoro::Task<NotificationPermissionStatus> readDesktopStatus(QPointer<PushNotificationsService> service)
{
    // Without a service the answer is the same as for a denied platform, so callers need no
    // separate case for it.
    if (!service)
        co_return NotificationPermissionStatus::Unknown;
    auto read = service->refreshAuthorizationStatus();
    const auto status = co_await read;
    co_return AlertPermissionAccess::desktopStatus(status);
}

QCoro::Task<bool> requestDesktopPermission(QPointer<PushNotificationsService> service)
{
    if (!service)
        co_return false;
    auto request = service->requestPermission();
    co_return co_await request;
}

QCoro::Task<> ensureDesktopReady(QPointer<PushNotificationsService> service)
{
    if (!service)
        co_return;
    auto ready = service->ensureReadyAfterSignIn();
    co_await ready;
}

} // namespace

NotificationPermissionStatus AlertPermissionAccess::desktopStatus(RemoteNotificationPlatform::AuthorizationStatus status)
{
    using Platform = RemoteNotificationPlatform::AuthorizationStatus;
    switch (status) {
    case Platform::Authorized:
        return NotificationPermissionStatus::Authorized;
    case Platform::Provisional:
        return NotificationPermissionStatus::Provisional;
    case Platform::Ephemeral:
        return NotificationPermissionStatus::Ephemeral;
    case Platform::NotDetermined:
        return NotificationPermissionStatus::NotDetermined;
    // Denied leaves the switch and shares the Unknown return with values outside the enumerators.
    // With no default label, a compiler can warn when an enumerator is added but not mapped.
    case Platform::Denied:
        break;
    }
    return NotificationPermissionStatus::Unknown;
}

AlertPermissionAccess AlertPermissionAccess::desktop(PushNotificationsService &service)
{
    // The lambdas copy this pointer. Capturing the reference instead would dangle once the service
    // is destroyed.
    QPointer<PushNotificationsService> guarded(&service);
    AlertPermissionAccess access;
    access.status = [guarded] { return readDesktopStatus(guarded); };
    access.requestPermission = [guarded] { return requestDesktopPermission(guarded); };
    access.ensureReadyAfterSignIn = [guarded] { return ensureDesktopReady(guarded); };
    access.openSystemNotificationSettings = [guarded] {
        if (guarded)
            guarded->openSystemNotificationSettings();
    };
    return access;
}
