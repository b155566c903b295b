#include "ChatScreensWorld.h"
#include "harness/QuickTestMain.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

// The Qt Quick tests of the chat screens, with the chat world as `chatWorld`.
int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    return QuickTestMain::run(argc, argv, "chatscreens", QStringLiteral("chatWorld"),
                              [](QObject *parent) -> QObject * { return new ChatScreensWorld(parent); });
}
