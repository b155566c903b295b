#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A stand-in for the desktop's notification server (org.freedesktop.Notifications), enough
// of one for the app's notification layer: it says who it is and what it can do, records
// what it is asked to show and close, and answers each Notify with an id from 101 up.
class StandInNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown
    {
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");

    QList<Shown> shown;
    QList<uint> closed;
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("actions")};

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString &appName, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        shown.append({appName, summary, body, actions, hints});
        return uint(100 + shown.size());
    }
    void CloseNotification(uint id) { closed.append(id); }
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("stand-in");
    }
};

// The stand-in on a session-bus connection of its own, owning the server's well-known name
// for as long as this lives (a test checks isRegistered()). `bus` sends what a server sends,
// such as ActionInvoked.
class StandInNotificationServerOnBus
{
public:
    explicit StandInNotificationServerOnBus(const QString &connectionName = QStringLiteral("notification-server"))
        : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
        , m_connectionName(connectionName)
    {
        m_registered = bus.registerObject(StandInNotificationServer::path, &server, QDBusConnection::ExportAllSlots)
            && bus.registerService(StandInNotificationServer::service);
    }
    ~StandInNotificationServerOnBus()
    {
        bus.unregisterService(StandInNotificationServer::service);
        bus.unregisterObject(StandInNotificationServer::path);
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
    StandInNotificationServerOnBus(const StandInNotificationServerOnBus &) = delete;
    StandInNotificationServerOnBus &operator=(const StandInNotificationServerOnBus &) = delete;

    bool isRegistered() const { return m_registered; }

    StandInNotificationServer server;
    QDBusConnection bus;

private:
    QString m_connectionName;
    bool m_registered = false;
};
