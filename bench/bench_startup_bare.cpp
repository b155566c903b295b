// The floor of the start-up measure: a bare Qt Quick window of the main window's size,
// reporting its first finished frame exactly as `pellora --startup-time` does.
#include "shell/FirstFrameWatch.h"
#include "shell/StartupTime.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    StartupTime::mark("main");
    QGuiApplication app(argc, argv);
    StartupTime::mark("application");
    QQmlApplicationEngine engine;
    StartupTime::mark("engine");
    engine.loadData("import QtQuick\nWindow { width: 1200; height: 800; visible: true; color: \"white\" }");
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    StartupTime::mark("main-window-created");
    FirstFrameWatch watch(window);
    QObject::connect(&watch, &FirstFrameWatch::ready, &app, [] {
        std::printf("%s\n", StartupTime::report().constData());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return app.exec();
}
