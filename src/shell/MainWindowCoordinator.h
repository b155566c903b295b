#pragma once

#include "shell/MainWindowApplication.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QWindow;
class QQmlEngine;
class QJSEngine;

// The one place that knows which window is the main window and how to bring it forward:
// the "Show Pellora" command, opened links, the end of a browser sign-in and the tour
// window use it. The main window carries `identifier` as its object name; the creator
// registered by the window layer brings a main window back when none can be found. Also
// carries the process-wide flag that mutes the job-action shortcuts. Main thread only.
class MainWindowCoordinator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString identifier READ identifier CONSTANT FINAL)
    Q_PROPERTY(bool suppressesJobActionShortcuts READ suppressesJobActionShortcuts
                   WRITE setSuppressesJobActionShortcuts NOTIFY suppressesJobActionShortcutsChanged FINAL)

public:
    using Creator = std::function<void()>;

    static MainWindowCoordinator &shared();
    static MainWindowCoordinator *create(QQmlEngine *, QJSEngine *);

    static QString identifier() { return QStringLiteral("pellora.main-window"); }

    static bool isMainWindow(const QWindow *window);
    // The first main window in the list, or none.
    static QWindow *mainWindow(const QList<QWindow *> &windows);
    // Shown and not minimised.
    static bool hasVisibleMainWindow(const QList<QWindow *> &windows);

    // Shows the first main window again (restoring it when minimised), activates the
    // application and raises the window. False, with nothing changed, when there is none.
    static bool activateExistingMainWindow(MainWindowApplication &application);
    static bool activateExistingMainWindow() { return activateExistingMainWindow(MainWindowApplication::running()); }
    static void activateOrCreate(MainWindowApplication &application, const Creator &create);
    static void activateOrCreate(const Creator &create) { activateOrCreate(MainWindowApplication::running(), create); }
    // With the registered creator; without one only the application is activated.
    Q_INVOKABLE static void activateOrCreateMainWindow();

    // The last registration wins.
    static void registerMainWindowCreation(Creator create);
    Q_INVOKABLE static void registerMainWindowCreation(const QJSValue &create);
    static bool hasMainWindowCreator();

    bool suppressesJobActionShortcuts() const { return m_suppressesJobActionShortcuts; }
    void setSuppressesJobActionShortcuts(bool value);

signals:
    void suppressesJobActionShortcutsChanged();

private:
    using QObject::QObject;

    static Creator &creator();

    bool m_suppressesJobActionShortcuts = false;
};
