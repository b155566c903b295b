#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>

#include <optional>

// What the push service needs of the operating system: the notification permission, the
// device token of remote delivery, and the clean-up of an account's notifications.
// LinuxRemoteNotificationPlatform is the application's; tests supply their own, which may
// hand out device tokens.
class RemoteNotificationPlatform : public QObject
{
    Q_OBJECT
public:
    enum class AuthorizationStatus { NotDetermined, Denied, Authorized, Provisional, Ephemeral };

    using QObject::QObject;

    virtual QCoro::Task<AuthorizationStatus> authorizationStatus() = 0;
    // Asks for alert, sound and badge permission: granted or not, or none when the request failed.
    virtual QCoro::Task<std::optional<bool>> requestAuthorization() = 0;
    // Asks for a device token; a token arrives later through deviceTokenReceived, or never.
    virtual void registerForRemoteNotifications() = 0;
    virtual void unregisterForRemoteNotifications() = 0;
    virtual void removeDeliveredNotifications() = 0;
    virtual void removePendingNotificationRequests() = 0;
    virtual void clearBadge() = 0;
    virtual void openNotificationSettings() = 0;

signals:
    // The raw device token remote delivery issued to this installation.
    void deviceTokenReceived(const QByteArray &token);
};
