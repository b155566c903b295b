#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class APIClient;
class DesktopNotificationCenter;

// What the application does when a notification arrives in the foreground or is clicked:
// both pass the delivery gate first (signed in, and no sign-out, identity rotation or
// ownership repair under way), then send their receipts without waiting for them.
class NotificationCallbacks : public QObject
{
    Q_OBJECT

public:
    struct Dependencies
    {
        QPointer<APIClient> client;
        std::function<bool()> isAuthenticated;
        // The registration coordinator's answer; read on the main thread.
        std::function<bool()> canPresentNotifications;
        // Stages the tapped payload's destination (the push service's tap handling).
        std::function<void(const QVariantMap &)> handleTap;
        // Shows accepted notifications and reports their clicks; none shows nothing.
        QPointer<DesktopNotificationCenter> center;
    };

    explicit NotificationCallbacks(Dependencies dependencies, QObject *parent = nullptr);

    // True when the notification may be shown with banner, sound and badge; then its
    // "received" and "presented" receipts go out, one after the other.
    bool willPresent(const QVariantMap &userInfo);
    // A click on a shown notification: sends "opened" and stages its destination.
    void didReceive(const QVariantMap &userInfo);
    // A notification arriving while the application runs: shown on the desktop when the
    // gate lets it through. True when it was handed to the notification server. Nothing in
    // the app calls it: no notification arrives on a Linux desktop.
    bool present(const QString &title, const QString &body, const QVariantMap &userInfo);

private:
    bool passesDeliveryGate() const;

    Dependencies m_dependencies;
};
