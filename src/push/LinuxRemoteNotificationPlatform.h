#pragma once

#include "push/RemoteNotificationPlatform.h"

// The Linux desktop: no remote push service exists, so remote registration is unavailable
// and no device token is ever issued. Notifications are shown by the desktop's notification
// server, and are allowed when one answers.
class LinuxRemoteNotificationPlatform final : public RemoteNotificationPlatform
{
    Q_OBJECT
public:
    using RemoteNotificationPlatform::RemoteNotificationPlatform;

    QCoro::Task<AuthorizationStatus> authorizationStatus() override;
    QCoro::Task<std::optional<bool>> requestAuthorization() override;
    void registerForRemoteNotifications() override;
    void unregisterForRemoteNotifications() override {}
    // Closes the notifications this process has shown.
    void removeDeliveredNotifications() override;
    void removePendingNotificationRequests() override {}
    void clearBadge() override {}
    // The desktops share no settings page for notifications.
    void openNotificationSettings() override {}

private:
    bool m_reportedUnavailable = false;
};
