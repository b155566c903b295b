#include "SettingsScreensWorld.h"
#include "harness/QuickTestMain.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

// The Qt Quick tests of the settings screen, with the settings world as `settingsWorld`.
int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    return QuickTestMain::run(argc, argv, "settings", QStringLiteral("settingsWorld"),
                              [](QObject *parent) -> QObject * { return new SettingsScreensWorld(parent); });
}
