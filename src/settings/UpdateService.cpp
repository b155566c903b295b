#include "settings/UpdateService.h"

#include <QQmlEngine>

UpdateService &UpdateService::shared()
{
    static auto *service = new UpdateService;
    return *service;
}

UpdateService *UpdateService::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void UpdateService::requestAutomaticLaunchCheck()
{
    m_launchCheckRequested = true;
}
