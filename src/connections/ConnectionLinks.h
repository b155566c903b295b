#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The outside addresses the connections screens open, each checked here and opened only
// through LinkGate: a person's profile (https exactly as written, on the professional
// network's domain), a brief's source (http or https), and the job's posting.
class ConnectionLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The profile address when it begins "https:" exactly and its host is the network's
    // domain or one of its subdomains; none otherwise.
    static std::optional<QUrl> profileURL(const QString &address);
    Q_INVOKABLE static bool hasProfile(const QString &address) { return profileURL(address).has_value(); }
    Q_INVOKABLE static bool openProfile(const QString &address);
    // A brief's source link, as the brief's reference list offers it.
    Q_INVOKABLE static bool openReference(const QUrl &url);
    // The posting: any address the link gate lets through (never javascript: or file:).
    Q_INVOKABLE static bool canOpenJob(const QString &address);
    Q_INVOKABLE static bool openJob(const QString &address);
};
