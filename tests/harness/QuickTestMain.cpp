/*
 * Runs a Qt Quick Test suite against in-memory settings and a loopback backend. run() prepares the
 * process and passes a setup object to Qt Quick Test, which calls applicationAvailable() to build
 * the world and then qmlEngineAvailable() to expose it to QML under the chosen context name.
 */
#include "harness/QuickTestMain.h"

#include "harness/HeadlessDesktop.h"
#include "harness/LoopbackImages.h"
#include "harness/OfflineGuard.h"
#include "harness/SilentVoiceTransport.h"

#include "core/UserDefaults.h"
#include "FakeBackend.h"
#include "net/APIClient.h"
#include "net/KeychainService.h"
#include "net/KeychainStore.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <cstdio>
#include <memory>

QuickTestMain::QuickTestMain(QString contextName, WorldFactory makeWorld)
    : m_contextName(std::move(contextName)), m_makeWorld(std::move(makeWorld))
{
}

QuickTestMain::~QuickTestMain() = default;

int QuickTestMain::run(int argc, char **argv, const char *name, QString contextName, WorldFactory makeWorld)
{
    // Both calls come before quick_test_main_with_setup(), which creates the application object.
    HeadlessDesktop::useUnlessTold();
    SilentVoiceTransport::install();
    QuickTestMain setup(std::move(contextName), std::move(makeWorld));
    const int failures = quick_test_main_with_setup(argc, argv, name, nullptr, &setup);
    if (setup.m_warnings > 0)
        std::fprintf(stderr, "%d QML warning(s): the run fails\n", setup.m_warnings);
    // The result is folded to 0 or 1: no failed test but 2 QML warnings gives 1, and 256 failures
    // cannot wrap to a successful exit status.
    return failures != 0 || setup.m_warnings > 0 || OfflineGuard::refusedLookups() > 0 ? 1 : 0;
}

void QuickTestMain::applicationAvailable()
{
    // Screens that bind the shared services stay off the desktop: their settings and
    // keychain live in memory, as long as the process, like the services that keep them.
    UserDefaults::setStandard(UserDefaults::inMemory());
    KeychainService::setApplicationStoreForProcess(std::make_shared<InMemoryKeychainStore>());
    m_sharedBackend = std::make_unique<FakeBackend>();
    if (!m_sharedBackend->start())
        qFatal("the shared services' backend cannot listen");
    APIClient::setSharedOriginForProcess(m_sharedBackend->url().toString());
    LoopbackImages::install();
    // Made last, so that whatever the factory builds finds the in-memory stores and the loopback
    // origin already in place.
    m_world = m_makeWorld(this);
}

void QuickTestMain::qmlEngineAvailable(QQmlEngine *engine)
{
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine->rootContext()->setContextProperty(m_contextName, m_world);
    connect(engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors) {
            // A warning does not stop the test that raised it; the count turns the whole run into
            // a failure at the end.
            ++m_warnings;
            std::fprintf(stderr, "FAIL!  : QML warning: %s\n", qPrintable(error.toString()));
        }
    });
}
