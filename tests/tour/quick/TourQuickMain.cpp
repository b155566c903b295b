#include "TourWorld.h"
#include "harness/QuickTestMain.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

// The Qt Quick tests of the feature tour, with the tour world as `tourWorld`.
int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    return QuickTestMain::run(argc, argv, "tour", QStringLiteral("tourWorld"),
                              [](QObject *parent) -> QObject * { return new TourWorld(parent); });
}
