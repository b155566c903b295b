/*
 * Binds four cleanup actions to a platform and runs them one after another.
 */
#include "push/AccountNotificationQuarantine.h"

#include "push/RemoteNotificationPlatform.h"

AccountNotificationQuarantine AccountNotificationQuarantine::live(RemoteNotificationPlatform &platform)
{
    RemoteNotificationPlatform *p = &platform;
    return {[p] { p->removeDeliveredNotifications(); }, [p] { p->removePendingNotificationRequests(); },
            [p] { p->unregisterForRemoteNotifications(); }, [p] { p->clearBadge(); }};
}

void AccountNotificationQuarantine::perform() const
{
    for (const auto &action :
         {removeDeliveredNotifications, removePendingNotificationRequests, unregisterForRemoteNotifications,
          clearDockBadge}) {
        // Calling an empty std::function throws, so an unset action is skipped and the later ones
        // still run.
        if (action)
            action();
    }
}
