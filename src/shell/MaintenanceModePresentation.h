#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the maintenance screen derives from a notice: the texts it shows, the estimate of
// the maintenance window, and how often it checks whether the service is back. The
// retry-after value is optional: QML passes undefined or null when the server sent none.
class MaintenanceModePresentation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "1 min" … "59 min", then "up to 1 hour" … "up to 24 hours".
    Q_INVOKABLE static QString formatMaintenanceWindow(qint64 seconds);
    // The server's text trimmed, or the default when nothing is left.
    Q_INVOKABLE static QString displayTitle(const QString &title);
    Q_INVOKABLE static QString displayMessage(const QString &message);

    static QString retryText(std::optional<qint64> retryAfterSeconds);
    static int autoRetryDelaySeconds(std::optional<qint64> retryAfterSeconds);
    static QString autoRetryTaskId(std::optional<qint64> retryAfterSeconds, bool autoRetryEnabled);

    Q_INVOKABLE static QString retryText(const QVariant &retryAfterSeconds);
    Q_INVOKABLE static int autoRetryDelaySeconds(const QVariant &retryAfterSeconds);
    Q_INVOKABLE static QString autoRetryTaskId(const QVariant &retryAfterSeconds, bool autoRetryEnabled);

    static std::optional<qint64> seconds(const QVariant &value);
};
