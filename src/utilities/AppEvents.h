#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The process-wide events object: in-process notifications between features, as typed
// signals named after the notifications they carry. Features add their signals here.
// Emit and connect on the main thread.
class AppEvents : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static AppEvents &shared();
    static AppEvents *create(class QQmlEngine *, class QJSEngine *);

signals:
    // The sign-in was cleared here or by another copy of the application.
    void pelloraAuthDidInvalidate();
    // Another copy of the application signed in to a different session.
    void pelloraAuthDidChange();
    // A commit of the browse filters that the sidebar counts must follow.
    void pelloraBrowseFiltersDidChange();
    // The saved state or province filters behind the job feed changed.
    void pelloraJobFeedPreferencesDidChange();

private:
    AppEvents() = default;
};
