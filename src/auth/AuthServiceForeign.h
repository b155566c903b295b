#pragma once

#include "auth/AuthService.h"

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// Makes the shared authentication service the QML singleton "AuthService", so that the
// entry screens bind to the one sign-in state of the process.
struct AuthServiceForeign
{
    Q_GADGET
    QML_FOREIGN(AuthService)
    QML_NAMED_ELEMENT(AuthService)
    QML_SINGLETON

public:
    static AuthService *create(QQmlEngine *, QJSEngine *)
    {
        QQmlEngine::setObjectOwnership(&AuthService::shared(), QQmlEngine::CppOwnership);
        return &AuthService::shared();
    }
};
