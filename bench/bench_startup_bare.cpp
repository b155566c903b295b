// The floor of the start-up measure: a bare Qt Quick window of the main window's size,
// reporting its first finished frame exactly as `pellora --startup-time` does.
#include "bench_startup_bare_window.h"

int main(int argc, char *argv[])
{
    StartupTime::mark("main");
    QGuiApplication app(argc, argv);
    StartupTime::mark("application");
    QQmlApplicationEngine engine;
    StartupTime::mark("engine");
    return BareStartup::showAndReport(app, engine, BareStartup::bareWindow);
}
