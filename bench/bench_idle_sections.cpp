// What an idle window costs: the real main window over the sample data on loopback, signed
// in and active, each section shown with its data loaded and then left alone. After the
// section has settled, prints the process's CPU time (getrusage, all threads) over
// `seconds` as a share of one core, the frames swapped and the resident memory, beside a
// bare Qt Quick window of the same size idling in the same run, offscreen under the
// software renderer (where every frame is painted by the CPU).
//
//   build-release/bench/bench_idle_sections [seconds=10]

#include "BenchScreen.h"
#include "SignedInMainWindow.h"

#include "FakeBackend.h"
#include "SampleData.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

namespace {

// As the idle test: entrances, fades and a new job's three pulses are over by then.
constexpr int settleMs = 5000;

struct Idle
{
    double cpuShare = 0; // of one core
    int frames = 0;
    double residentMb = 0;
};

Idle measureIdle(QQuickWindow *window, int seconds)
{
    SignedInMainWindow::idle(settleMs);
    std::atomic<int> frames = 0;
    const auto counting = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; },
                                           Qt::DirectConnection);
    const double start = SignedInMainWindow::processCpuSeconds();
    SignedInMainWindow::idle(seconds * 1000);
    const double cpu = SignedInMainWindow::processCpuSeconds() - start;
    QObject::disconnect(counting);
    return {cpu / seconds, frames.load(), SignedInMainWindow::residentMegabytes()};
}

// The floor: a window of the same size with a coloured rectangle and a line of text.
Idle measureBare(int seconds)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
Window {
    width: 1200; height: 800; visible: true; color: "#1C1D20"
    Text { anchors.centerIn: parent; text: "Pellora"; color: "white" }
}
)", QUrl::fromLocalFile(QStringLiteral("Bare.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window)
        return {};
    window->requestActivate();
    return measureIdle(window, seconds);
}

QString percent(double share)
{
    return QString::number(share * 100, 'f', 1) + QLatin1Char('%');
}

} // namespace

int main(int argc, char **argv)
{
    BenchScreen::useStatedScreen();
    SignedInMainWindow::prepareProcess();
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    QTextStream out(stdout);

    const Idle bare = measureBare(seconds);
    out << "bare window: " << percent(bare.cpuShare) << " of a core, " << bare.frames << " frames in " << seconds
        << " s, resident " << QString::number(bare.residentMb, 'f', 1) << " MB\n";
    out.flush();

    FakeBackend backend;
    SampleData::install(backend);
    if (!backend.start())
        return 1;
    SignedInMainWindow shell;
    if (!shell.start(backend))
        return 1;
    out << BenchScreen::describe(shell.window()) << "\n";

    struct Section
    {
        const char *name;
        QString section;
        QString openRow; // the prefix of the row opened first, or empty
    };
    const Section sections[] = {
        {"new jobs", QStringLiteral("newJobs"), {}},
        {"new jobs, a job open", QStringLiteral("newJobs"), QStringLiteral("feed.job-row.")},
        {"check later", QStringLiteral("checkLater"), {}},
        {"applied", QStringLiteral("applied"), {}},
        {"companies", QStringLiteral("companyAll"), {}},
        {"companies, one open", QStringLiteral("companyAll"), QStringLiteral("companies.row-")},
        {"tracker", QStringLiteral("tracker"), {}},
        {"tracker, a job open", QStringLiteral("tracker"), QStringLiteral("tracker.row.")},
    };
    double worst = 0;
    for (const Section &section : sections) {
        if (!shell.showSection(section.section)) {
            out << section.name << ": did not load\n";
            continue;
        }
        if (!section.openRow.isEmpty()) {
            QQuickItem *row = nullptr;
            if (SignedInMainWindow::waitFor([&] { return (row = shell.shownItemWithPrefix(section.openRow)) != nullptr; }))
                shell.click(row);
            SignedInMainWindow::waitFor([&] { return !shell.showsPlaceholder(); });
        }
        const Idle idle = measureIdle(shell.window(), seconds);
        worst = std::max(worst, idle.cpuShare - bare.cpuShare);
        out << section.name << ": " << percent(idle.cpuShare) << " of a core (bare + "
            << percent(idle.cpuShare - bare.cpuShare) << "), " << idle.frames << " frames in " << seconds
            << " s, resident " << QString::number(idle.residentMb, 'f', 1) << " MB\n";
        out.flush();
    }
    out << "worst section above the bare window: " << percent(worst) << " of a core (goal: within 1%)\n";
    return 0;
}
