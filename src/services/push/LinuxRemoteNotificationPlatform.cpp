/*
 * Reports notification permission as granted without asking the user, and answers a registration
 * request with a log entry only.
 */
#include "services/push/LinuxRemoteNotificationPlatform.h"

#include "utilities/Logging.h"

#include <utility>

QCoro::Task<RemoteNotificationPlatform::AuthorizationStatus> LinuxRemoteNotificationPlatform::authorizationStatus()
{
    co_return AuthorizationStatus::Authorized;
}

QCoro::Task<std::optional<bool>> LinuxRemoteNotificationPlatform::requestAuthorization()
{
    co_return true;
}

void LinuxRemoteNotificationPlatform::registerForRemoteNotifications()
{
    // std::exchange returns the previous value: false on the first call, which logs, and true on
    // later calls, which return silently.
    if (std::exchange(m_reportedUnavailable, true))
        return;
    qCInfo(lcPush) << "Remote notifications are unavailable on this platform; no device token is registered";
}
