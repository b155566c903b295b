#include "ChatScreensWorld.h"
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

// The Qt Quick tests of the chat screens: the Pellora modules, the chat world (`chatWorld`)
// and the same rule as every QML suite, that any engine warning fails the run.
class ChatQuickSetup : public QObject
{
    Q_OBJECT
public:
    int warningCount() const { return m_warnings; }

public slots:
    void applicationAvailable()
    {
        UserDefaults::setStandard(UserDefaults::inMemory());
        KeychainService::setApplicationStoreForProcess(std::make_shared<InMemoryKeychainStore>());
        m_world = new ChatScreensWorld(this);
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("chatWorld"), m_world);
        connect(engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors) {
                ++m_warnings;
                std::fprintf(stderr, "FAIL!  : QML warning: %s\n", qPrintable(error.toString()));
            }
        });
    }

private:
    ChatScreensWorld *m_world = nullptr;
    int m_warnings = 0;
};

int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    SilentVoiceTransport::install();
    ChatQuickSetup setup;
    const int failures = quick_test_main_with_setup(argc, argv, "chatscreens", nullptr, &setup);
    if (setup.warningCount() > 0)
        std::fprintf(stderr, "%d QML warning(s): the run fails\n", setup.warningCount());
    return failures != 0 || setup.warningCount() > 0 ? 1 : 0;
}

#include "ChatQuickMain.moc"
