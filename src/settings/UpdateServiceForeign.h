#pragma once

#include "settings/UpdateService.h"

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// Makes the application's update service the QML singleton "UpdateService". The service can
// be made without arguments (tests make their own), which QML would otherwise prefer to the
// factory, giving screens an instance of their own that never has an updater.
struct UpdateServiceForeign
{
    Q_GADGET
    QML_FOREIGN(UpdateService)
    QML_NAMED_ELEMENT(UpdateService)
    QML_SINGLETON

public:
    static UpdateService *create(QQmlEngine *, QJSEngine *)
    {
        QQmlEngine::setObjectOwnership(&UpdateService::shared(), QQmlEngine::CppOwnership);
        return &UpdateService::shared();
    }
};
