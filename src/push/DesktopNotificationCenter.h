#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QVariantMap>

#include <optional>

// The desktop's notification server (org.freedesktop.Notifications on the session bus).
// The app asks it whether it answers (the settings' alerts card, the onboarding's alerts
// step) and closes at sign-out whatever this process showed. It can show a notification and
// report a click on one as the payload it was shown with (payloads stay in this process; the
// server sees only the title and body), but the app shows none: no notification reaches a
// Linux desktop, since there is no push service for it, so `NotificationCallbacks::present`
// has no caller.
class DesktopNotificationCenter : public QObject
{
    Q_OBJECT

public:
    explicit DesktopNotificationCenter(QDBusConnection bus = QDBusConnection::sessionBus(),
                                       QObject *parent = nullptr);
    static DesktopNotificationCenter &shared();

    // Notifications are allowed when a notification server answers; without one there is
    // nobody to show them, which the permission states treat as denied.
    QCoro::Task<bool> isServerAvailable();
    // The server's id of the shown notification, or none when it could not be shown.
    QCoro::Task<std::optional<uint>> show(QString title, QString body, QVariantMap payload);
    // Closes every notification this process has shown and forgets their payloads.
    void removeAll();
    int shownCount() const { return int(m_payloads.size()); }

    static constexpr int callTimeoutMs = 2'000;

signals:
    void activated(const QVariantMap &payload);

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    QHash<uint, QVariantMap> m_payloads;
};
