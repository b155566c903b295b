#include "harness/QmlTestWorld.h"
#include "harness/QuickTestMain.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

// The Qt Quick tests of every folder's qml/, with the real services as `testWorld`.
int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    return QuickTestMain::run(argc, argv, "pellora", QStringLiteral("testWorld"), [](QObject *parent) -> QObject * {
        auto *world = new QmlTestWorld(parent);
        if (!world->start())
            qFatal("fake backend cannot listen");
        return world;
    });
}
