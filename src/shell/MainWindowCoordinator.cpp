/*
 * Finds the main window by its object name and brings it forward, or calls the registered creator
 * when the list holds none. The functions taking an application or a window list work on just
 * those, while the creator and the shortcut flag are shared by the whole process.
 */
#include "shell/MainWindowCoordinator.h"

#include <QQmlEngine>
#include <QWindow>

MainWindowCoordinator &MainWindowCoordinator::shared()
{
    static auto *coordinator = new MainWindowCoordinator();
    return *coordinator;
}

MainWindowCoordinator *MainWindowCoordinator::create(QQmlEngine *, QJSEngine *)
{
    // Keeps the QML engine from deleting an object that C++ callers go on using.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

bool MainWindowCoordinator::isMainWindow(const QWindow *window)
{
    return window && window->objectName() == identifier();
}

QWindow *MainWindowCoordinator::mainWindow(const QList<QWindow *> &windows)
{
    for (QWindow *window : windows) {
        if (isMainWindow(window))
            return window;
    }
    return nullptr;
}

bool MainWindowCoordinator::hasVisibleMainWindow(const QList<QWindow *> &windows)
{
    // A minimised window can still report itself as visible, so its state is checked as well.
    for (const QWindow *window : windows) {
        if (isMainWindow(window) && window->isVisible() && !(window->windowStates() & Qt::WindowMinimized))
            return true;
    }
    return false;
}

bool MainWindowCoordinator::activateExistingMainWindow(MainWindowApplication &application)
{
    // The window is restored and shown before it is raised and asks for focus, since a hidden
    // window can take neither. Clearing just the minimised bit keeps the others, so a maximised
    // window comes back maximised.
    QWindow *window = mainWindow(application.windows());
    if (!window)
        return false;
    // A closed window is only hidden here, so bringing it forward also shows it again.
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    if (!window->isVisible())
        window->show();
    application.activateApplication();
    window->raise();
    window->requestActivate();
    return true;
}

void MainWindowCoordinator::activateOrCreate(MainWindowApplication &application, const Creator &create)
{
    if (activateExistingMainWindow(application))
        return;
    application.activateApplication();
    // Calling an empty std::function would throw, hence the check.
    if (create)
        create();
}

void MainWindowCoordinator::activateOrCreateMainWindow()
{
    activateOrCreate(creator());
}

MainWindowCoordinator::Creator &MainWindowCoordinator::creator()
{
    // A function-local static exists from the first call on, whatever the order in which other
    // statics are set up.
    static Creator registered;
    return registered;
}

void MainWindowCoordinator::registerMainWindowCreation(Creator create)
{
    creator() = std::move(create);
}

void MainWindowCoordinator::registerMainWindowCreation(const QJSValue &create)
{
    // Anything that is not a function, such as null or undefined, removes the current creator,
    // which lets QML unregister.
    if (!create.isCallable()) {
        creator() = {};
        return;
    }
    creator() = [create]() mutable { create.call(); };
}

bool MainWindowCoordinator::hasMainWindowCreator()
{
    return bool(creator());
}

void MainWindowCoordinator::setSuppressesJobActionShortcuts(bool value)
{
    // An unchanged value emits nothing, so bindings are not evaluated again for it.
    if (m_suppressesJobActionShortcuts == value)
        return;
    m_suppressesJobActionShortcuts = value;
    emit suppressesJobActionShortcutsChanged();
}
