#pragma once

#include <QObject>

#include <functional>
#include <memory>

// The test classes of one test folder share one executable; each registers itself under its
// file's name ("tst_jobwire") and CTest runs them one per process:
//   tests_jobs tst_jobwire [Qt Test options]
namespace TestRegistry {

enum class Kind {
    Appless, // no application object
    Core,    // QCoreApplication
    Gui,     // QGuiApplication at 96 dpi
    Quick,   // QGuiApplication, software scene graph, the app's Inter 13 px font and Basic style
};

using Factory = std::function<std::unique_ptr<QObject>()>;

// Always true; called from the registration macros below at static initialisation.
bool add(const char *file, Kind kind, Factory factory);

// Runs the suite named by argv[1] with the remaining arguments.
int run(int argc, char *argv[]);

} // namespace TestRegistry

#define PELLORA_TEST_REGISTER_(TestClass, kind)                                                            \
    namespace {                                                                                            \
    const bool pelloraTestRegistered_##TestClass =                                                         \
        TestRegistry::add(__FILE__, kind, [] { return std::make_unique<TestClass>(); });                   \
    }

#define PELLORA_TEST_MAIN(TestClass) PELLORA_TEST_REGISTER_(TestClass, TestRegistry::Kind::Gui)
#define PELLORA_TEST_GUILESS_MAIN(TestClass) PELLORA_TEST_REGISTER_(TestClass, TestRegistry::Kind::Core)
#define PELLORA_TEST_APPLESS_MAIN(TestClass) PELLORA_TEST_REGISTER_(TestClass, TestRegistry::Kind::Appless)
#define PELLORA_TEST_QUICK_MAIN(TestClass) PELLORA_TEST_REGISTER_(TestClass, TestRegistry::Kind::Quick)
