/*
 * Keeps one flag for whether the application is active, read at construction and updated on state
 * changes, in a single object shared by C++ and QML.
 */
#include "ui/ApplicationActivity.h"

#include <QGuiApplication>
#include <QQmlEngine>

ApplicationActivity::ApplicationActivity(QObject *parent)
    : QObject(parent), m_isActive(QGuiApplication::applicationState() == Qt::ApplicationActive)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        const bool active = state == Qt::ApplicationActive;
        // Going from inactive to hidden leaves the flag false, so no signal is sent.
        if (active == m_isActive)
            return;
        m_isActive = active;
        emit isActiveChanged();
    });
}

ApplicationActivity &ApplicationActivity::shared()
{
    // Never destroyed: it outlives every engine that reads it.
    static auto *activity = new ApplicationActivity;
    return *activity;
}

ApplicationActivity *ApplicationActivity::create(QQmlEngine *, QJSEngine *)
{
    // Without this, an engine could delete the object the others share.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

bool ApplicationActivity::isActive() const { return m_isActive; }
