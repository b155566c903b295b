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

private:
    AppEvents() = default;
};
