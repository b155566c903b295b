/*
 * Links in two QML plugins and returns AppMain::run's exit code.
 */
#include "shell/AppMain.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

int main(int argc, char *argv[])
{
    return AppMain::run(argc, argv);
}
