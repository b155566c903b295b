#pragma once

#include <functional>

class RemoteNotificationPlatform;

// Wipes every trace of the previous account's notifications, in this order.
struct AccountNotificationQuarantine
{
    std::function<void()> removeDeliveredNotifications;
    std::function<void()> removePendingNotificationRequests;
    std::function<void()> unregisterForRemoteNotifications;
    std::function<void()> clearDockBadge;

    // The platform's own actions; `platform` must outlive the value.
    static AccountNotificationQuarantine live(RemoteNotificationPlatform &platform);

    void perform() const;
};
