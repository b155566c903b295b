#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QWindow;

// Which window's key presses belong to a running tour. A replay runs in the tour window,
// named `identifier`, or in a popup over another window (the main window's what's-new
// sheet, the settings replay), which marks the window under it while it is shown. The first
// run is the main window's own content: there any window that hosts no replay is the tour's.
// The practice's key monitor is also bound to the one window its tour runs in, so a press in
// another window never reaches it. Main thread only.
class FeatureTutorialWindowCoordinator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // "pellora.feature-tutorial-window", the object name of the replay window.
    Q_PROPERTY(QString identifier READ identifier CONSTANT FINAL)

public:
    using QObject::QObject;

    static QString identifier();

    static bool owns(const QWindow *window, bool isReplay);

    // A replay popup coming to (`hosts` true) or leaving (false) `window`. Counted, so two
    // popups in one window keep it marked until both have left.
    static void setHostsReplayPopup(QWindow *window, bool hosts);
    static bool hostsReplayPopup(const QWindow *window);
};
