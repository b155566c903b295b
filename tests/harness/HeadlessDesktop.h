#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QtGlobal>

// A test run by its own command, not by CTest, gets the headless desktop CTest gives it
// (tests/CMakeLists.txt): the offscreen screens (a large one and a small one beside it), the
// software scene graph, and config, data and cache folders of the build tree. Only what the
// environment leaves unsaid is set, so a run may still choose its own platform. Called first
// in main, before any application object reads the environment.
namespace HeadlessDesktop {

inline void setDefault(const char *name, const QByteArray &value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}

inline void useUnlessTold()
{
    setDefault("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=" QT_TESTCASE_SOURCEDIR "/offscreen-desktop.json"));
    setDefault("QT_QUICK_BACKEND", QByteArrayLiteral("software"));
    const QByteArray home = QDir::cleanPath(QStringLiteral(QT_TESTCASE_BUILDDIR "/../test-home")).toUtf8();
    setDefault("XDG_CONFIG_HOME", home + "/config");
    setDefault("XDG_DATA_HOME", home + "/data");
    setDefault("XDG_CACHE_HOME", home + "/cache");
}

} // namespace HeadlessDesktop
