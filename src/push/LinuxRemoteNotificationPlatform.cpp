/*
 * Answers the permission questions from the desktop's own notification server:
 * authorizationStatus() asks whether it is there, and requestAuthorization() restates that answer
 * as a bool.
 */
#include "push/LinuxRemoteNotificationPlatform.h"

#include "push/DesktopNotificationCenter.h"
#include "core/Logging.h"


#include <utility>

// Desktop notifications ask no permission: they are allowed exactly when a notification
// server answers on the session bus.
QCoro::Task<RemoteNotificationPlatform::AuthorizationStatus> LinuxRemoteNotificationPlatform::authorizationStatus()
{
    auto available = DesktopNotificationCenter::shared().isServerAvailable();
    const bool answered = co_await available;
    co_return answered ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
}

QCoro::Task<std::optional<bool>> LinuxRemoteNotificationPlatform::requestAuthorization()
{
    // No prompt is shown, so the optional always holds a value: true for an answering server,
    // false for none.
    auto status = authorizationStatus();
    const AuthorizationStatus answer = co_await status;
    co_return answer == AuthorizationStatus::Authorized;
}

void LinuxRemoteNotificationPlatform::registerForRemoteNotifications()
{
    // exchange() returns the old flag while setting it, so the first call logs and later calls on
    // this object return silently.
    if (std::exchange(m_reportedUnavailable, true))
        return;
    qCInfo(lcPush) << "Remote notifications are unavailable on this platform; no device token is registered";
}

void LinuxRemoteNotificationPlatform::removeDeliveredNotifications()
{
    DesktopNotificationCenter::shared().removeAll();
}
