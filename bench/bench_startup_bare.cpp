// The floor of the start-up measure: a bare Qt Quick window of the main window's size,
// reporting its first finished frame exactly as `pellora --startup-time` does.
//
//   bench_startup_bare [QML document to show instead of the bare window]
// (the argument weighs what Qt itself costs for a window of a given kind, e.g. one line of
//  text or a Controls window, without our binary; bench_startup_bare_linked does the same
//  from a binary linked as the app).
#include "bench_startup_bare_window.h"

int main(int argc, char *argv[])
{
    StartupTime::mark("main");
    QGuiApplication app(argc, argv);
    StartupTime::mark("application");
    QQmlApplicationEngine engine;
    StartupTime::mark("engine");
    return BareStartup::showAndReport(app, engine, argc > 1 ? QByteArray(argv[1]) : QByteArray(BareStartup::bareWindow));
}
