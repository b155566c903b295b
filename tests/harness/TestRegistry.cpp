#include "harness/TestRegistry.h"
#include "harness/HeadlessDesktop.h"
#include "harness/LoopbackImages.h"
#include "harness/OfflineGuard.h"
#include "harness/SilentVoiceTransport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <map>

namespace TestRegistry {
namespace {

struct Entry
{
    Kind kind;
    Factory factory;
};

// Function-local, so the map exists whenever the first registration from another source file
// reaches it.
std::map<QByteArray, Entry> &entries()
{
    static std::map<QByteArray, Entry> registered;
    return registered;
}

int execute(const Entry &entry, int argc, char *argv[])
{
    auto runTest = [&] {
        // Built after the application object and destroyed before it, as both live inside the same
        // switch case.
        const auto test = entry.factory();
        return QTest::qExec(test.get(), argc, argv);
    };
    switch (entry.kind) {
    case Kind::Appless:
        return runTest();
    case Kind::Core: {
        QCoreApplication app(argc, argv);
        return runTest();
    }
    case Kind::Gui: {
        QGuiApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        return runTest();
    }
    case Kind::Quick: {
        // The scene graph backend has to be chosen before the first Quick window is created.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QGuiApplication app(argc, argv);
        QFont font(QStringLiteral("Inter"));
        font.setPixelSize(13);
        QGuiApplication::setFont(font);
        QQuickStyle::setStyle(QStringLiteral("Basic")); // the application's style
        return runTest();
    }
    }
    return 1;
}

} // namespace

bool add(const char *file, Kind kind, Factory factory)
{
    // "/x/tst_jobwire.cpp" becomes the key "tst_jobwire"; emplace keeps the first entry if a name
    // comes twice.
    entries().emplace(QFileInfo(QString::fromUtf8(file)).completeBaseName().toUtf8(), Entry{kind, std::move(factory)});
    return true;
}

int run(int argc, char *argv[])
{
    const auto found = argc > 1 ? entries().find(QByteArray(argv[1])) : entries().end();
    if (found == entries().end()) {
        std::fprintf(stderr, "usage: %s SUITE [Qt Test options]\nsuites:\n", argv[0]);
        for (const auto &[name, entry] : entries())
            std::fprintf(stderr, "  %s\n", name.constData());
        return 2;
    }
    // The suite's name takes the program's place, so Qt Test reports it as the test's name.
    argv[1] = argv[0];
    // For `tests_jobs tst_jobwire -v2`, argc 3 becomes 2 and Qt Test still sees -v2 as its option.
    const int failures = execute(found->second, argc - 1, argv + 1);
    // A refused lookup fails the run even when no check did.
    return failures != 0 || OfflineGuard::refusedLookups() > 0 ? 1 : 0;
}

} // namespace TestRegistry

int main(int argc, char *argv[])
{
    HeadlessDesktop::useUnlessTold();
    SilentVoiceTransport::install();
    LoopbackImages::install();
    return TestRegistry::run(argc, argv);
}
