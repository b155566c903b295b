#include "harness/LoopbackImages.h"
#include "harness/QmlTestWorld.h"
#include "harness/SilentVoiceTransport.h"

#include "core/UserDefaults.h"
#include "net/KeychainService.h"
#include "net/KeychainStore.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

// Makes the statically linked Pellora modules importable by the test files, hands every
// engine the real services (`testWorld`), and counts the engines' warnings: a TypeError,
// a ReferenceError, a write to a read-only property, a binding loop or a failed import
// fails the run, even where the test's own checks hold.
class QmlTestSetup : public QObject
{
    Q_OBJECT
public:
    int warningCount() const { return m_warnings; }

public slots:
    void applicationAvailable()
    {
        // Screens that bind the shared services (the main window) stay off the desktop:
        // their settings and keychain live in memory.
        // The store lives as long as the process, like the shared services that keep it.
        UserDefaults::setStandard(UserDefaults::inMemory());
        LoopbackImages::install();
        KeychainService::setApplicationStoreForProcess(std::make_shared<InMemoryKeychainStore>());
        m_world = new QmlTestWorld(this);
        if (!m_world->start())
            qFatal("fake backend cannot listen");
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("testWorld"), m_world);
        connect(engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors) {
                ++m_warnings;
                std::fprintf(stderr, "FAIL!  : QML warning: %s\n", qPrintable(error.toString()));
            }
        });
    }

private:
    QmlTestWorld *m_world = nullptr;
    int m_warnings = 0;
};

int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    SilentVoiceTransport::install();
    QmlTestSetup setup;
    const int failures = quick_test_main_with_setup(argc, argv, "pellora", nullptr, &setup);
    if (setup.warningCount() > 0)
        std::fprintf(stderr, "%d QML warning(s): the run fails\n", setup.warningCount());
    return failures != 0 || setup.warningCount() > 0 ? 1 : 0;
}

#include "tst_qml.moc"
