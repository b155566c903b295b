#pragma once

#include "onboardinglater/NotificationPermissionRoute.h"
#include "push/RemoteNotificationPlatform.h"

#include <QCoroTask>

#include <functional>

class PushNotificationsService;

// What the alerts step asks of the push service, as functions so a test can script them.
struct AlertPermissionAccess
{
    std::function<QCoro::Task<NotificationPermissionStatus>()> status;
    std::function<QCoro::Task<bool>()> requestPermission;
    std::function<QCoro::Task<>()> ensureReadyAfterSignIn;
    std::function<void()> openSystemNotificationSettings;

    // Over the push service of this desktop. Notifications need no permission here: they
    // are allowed when a notification server answers on the session bus. The platform
    // reports "denied" when none answers, but nobody refused anything and there is no
    // settings page to open, so the step treats that as an unknown state and goes on.
    static AlertPermissionAccess desktop(PushNotificationsService &service);
    static NotificationPermissionStatus desktopStatus(RemoteNotificationPlatform::AuthorizationStatus status);
};
