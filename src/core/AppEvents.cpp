#include "core/AppEvents.h"

#include <QQmlEngine>

AppEvents &AppEvents::shared()
{
    static AppEvents *events = new AppEvents; // lives as long as the process
    return *events;
}

AppEvents *AppEvents::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}
