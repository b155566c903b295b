#pragma once

#include <QList>

class QWindow;

// What the main-window coordinator needs of the application: its windows, in order, and a
// way to make it the active application. The running application is one; tests give theirs.
class MainWindowApplication
{
public:
    virtual ~MainWindowApplication() = default;

    virtual QList<QWindow *> windows() const = 0;
    virtual void activateApplication() = 0;

    // The running application: its top-level windows. Activation is per window on Linux
    // desktops, so there is nothing more to do for the application itself.
    static MainWindowApplication &running();
};
