// The start-up floor of the app's own binary: linked and loaded exactly as `pellora` is (every
// shared library, our two QML modules imported as static plugins, their static
// constructors), but showing the bare window of bench_startup_bare. Its distance from
// bench_startup_bare is what loading the binary costs before any of our code runs.
//
//   bench_startup_bare_linked [QML document to show instead of the bare window]
// (the argument weighs one import or one screen at a time, e.g.
//  'import QtQuick; import Pellora; Window { width: 1200; height: 800; visible: true }').
#include "bench_startup_bare_window.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

int main(int argc, char *argv[])
{
    StartupTime::mark("main");
    QGuiApplication app(argc, argv);
    StartupTime::mark("application");
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    StartupTime::mark("engine");
    return BareStartup::showAndReport(app, engine, argc > 1 ? QByteArray(argv[1]) : QByteArray(BareStartup::bareWindow));
}
