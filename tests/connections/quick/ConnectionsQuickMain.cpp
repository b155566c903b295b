#include "ConnectionsScreensWorld.h"
#include "harness/QuickTestMain.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

// The Qt Quick tests of job detail's connections place, with the world as `connectionsWorld`.
int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    return QuickTestMain::run(argc, argv, "connections", QStringLiteral("connectionsWorld"),
                              [](QObject *parent) -> QObject * { return new ConnectionsScreensWorld(parent); });
}
