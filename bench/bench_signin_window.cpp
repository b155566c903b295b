// Measures what the sign-in window's animated globe costs: the CPU time of this process
// (getrusage, every thread) over a stretch of the sign-in view shown offscreen under the
// software scene graph, beside the same view with the globe hidden, in the same run: a
// baseline that draws no frame, since the hidden globe stops turning. Prints both, the share
// of a core each takes, their frames and the ratio.
//
//   build-release/bench/bench_signin_window [seconds=10]

#include "BenchScreen.h"
#include "BenchProcess.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>


#include <algorithm>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

namespace {

// The window as the app opens it, active, so that the globe turns.
const char *const signInWindow = R"(
import QtQuick
import Pellora
SignInView { width: 1200; height: 800; sceneActive: true }
)";

// The globe, made on the turn after the window's first frame (the view furnishes its panels
// then); null if it never comes.
QObject *madeGlobe(QQuickItem *root)
{
    QElapsedTimer waited;
    waited.start();
    QObject *globe = nullptr;
    while (!(globe = root->findChild<QObject *>(QStringLiteral("globe"))) && waited.elapsed() < 10'000)
        BenchProcess::runFor(10);
    return globe;
}

struct Measurement
{
    double cpuSeconds = 0;
    int frames = 0;
};

// Shows the window, lets its reveal finish, then measures `seconds` of it.
Measurement measure(QQmlEngine &engine, bool showGlobe, int seconds)
{
    QQuickWindow window;
    QQmlComponent component(&engine);
    component.setData(signInWindow, QUrl::fromLocalFile(QStringLiteral("SignInWindow.qml")));
    QQuickItem *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        QTextStream(stderr) << component.errorString() << '\n';
        std::exit(1);
    }
    root->setParentItem(window.contentItem());
    window.resize(1200, 800);
    window.show();
    QObject *globe = madeGlobe(root);
    if (!globe) {
        QTextStream(stderr) << "the sign-in window made no globe\n";
        std::exit(1);
    }
    // Hidden, it stops turning: its ticker runs only while it is visible.
    if (!showGlobe)
        globe->setProperty("visible", false);
    BenchProcess::runFor(1000);

    Measurement result;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&result] { ++result.frames; });
    const double start = BenchProcess::cpuSeconds();
    BenchProcess::runFor(seconds * 1000);
    result.cpuSeconds = BenchProcess::cpuSeconds() - start;
    delete root;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    BenchScreen::useStatedScreen();
    // The renderer the window falls back to without a GPU, where every frame is painted
    // by the CPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const int seconds = std::max(1, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const Measurement hidden = measure(engine, false, seconds);
    const Measurement animated = measure(engine, true, seconds);

    QTextStream out(stdout);
    out << BenchScreen::describe() << Qt::endl;
    const auto line = [&](const char *name, const Measurement &m) {
        out << name << ": " << QString::number(m.cpuSeconds, 'f', 3) << " s CPU in " << seconds << " s ("
            << QString::number(100 * m.cpuSeconds / seconds, 'f', 1) << "% of a core), " << m.frames
            << " frames\n";
    };
    line("globe hidden  ", hidden);
    line("globe animated", animated);
    out << "animated / hidden: " << QString::number(animated.cpuSeconds / std::max(hidden.cpuSeconds, 1e-3), 'f', 1)
        << '\n';
    return 0;
}
