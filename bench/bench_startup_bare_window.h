#pragma once
// The start-up floor's window, shared by bench_startup_bare and bench_startup_bare_linked:
// a QML document shown in a window, its first finished frame reported exactly as
// `pellora --startup-time` reports it.
#include "shell/FirstFrameWatch.h"
#include "shell/StartupTime.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

namespace BareStartup {

// A bare Qt Quick window of the main window's size.
inline const char *const bareWindow = "import QtQuick\nWindow { width: 1200; height: 800; visible: true; color: \"white\" }";

// Loads `document` into `engine`, runs the event loop until its window's first finished
// frame and prints the report; 1 when the document makes no window.
inline int showAndReport(QGuiApplication &app, QQmlApplicationEngine &engine, const QByteArray &document)
{
    engine.loadData(document);
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    StartupTime::mark("main-window-created");
    FirstFrameWatch watch(window);
    QObject::connect(&watch, &FirstFrameWatch::ready, &app, [&watch] {
        std::printf("%s\n", StartupTime::report(watch.finishedFrameAt()).constData());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return app.exec();
}

} // namespace BareStartup
