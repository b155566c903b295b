#include "NetworkScreensWorld.h"
#include "harness/QuickTestMain.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

// The Qt Quick tests of the import sheet and the network screen, with the network world as
// `networkWorld`.
int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    return QuickTestMain::run(argc, argv, "network", QStringLiteral("networkWorld"),
                              [](QObject *parent) -> QObject * { return new NetworkScreensWorld(parent); });
}
