#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Software updates. Debian installs and updates the application through its package
// manager, so this build has no updater of its own: the launch check finds nothing to
// offer and no update toast appears.
class UpdateService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasPendingUpdate READ hasPendingUpdate NOTIFY pendingUpdateChanged)
    Q_PROPERTY(QString pendingVersion READ pendingVersion NOTIFY pendingUpdateChanged)
    Q_PROPERTY(bool pendingIsInformationOnly READ pendingIsInformationOnly NOTIFY pendingUpdateChanged)

public:
    using QObject::QObject;
    static UpdateService &shared();
    static UpdateService *create(class QQmlEngine *, class QJSEngine *);

    bool hasPendingUpdate() const { return false; }
    QString pendingVersion() const { return {}; }
    bool pendingIsInformationOnly() const { return true; }

    // Once per run; whether a check was asked for this run.
    void requestAutomaticLaunchCheck();
    bool launchCheckRequested() const { return m_launchCheckRequested; }
    Q_INVOKABLE void openReleaseNotes() {}
    Q_INVOKABLE void installPendingUpdate() {}
    Q_INVOKABLE void dismissPendingUpdate() {}

signals:
    void pendingUpdateChanged();

private:
    bool m_launchCheckRequested = false;
};
