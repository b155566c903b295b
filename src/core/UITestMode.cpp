/*
 * Holds one process-wide atomic flag, off until `setUnitTestHost` changes it, and separately reads
 * a mode word from the launch arguments.
 */
#include "core/UITestMode.h"

#include "core/UserDefaults.h"

#include <QCoreApplication>

#include <atomic>

namespace {
std::atomic_bool unitTestHost{false};
} // namespace

bool UITestMode::isUnitTestHost() { return unitTestHost.load(); }
void UITestMode::setUnitTestHost(bool enabled) { unitTestHost.store(enabled); }

UserDefaults &UITestMode::persistenceDefaults() { return UserDefaults::standard(); }

std::optional<QString> UITestMode::mode()
{
    // Qt has no argument list before the application object exists, so the mode is none until
    // then.
    return QCoreApplication::instance() ? mode(QCoreApplication::arguments()) : std::nullopt;
}

std::optional<QString> UITestMode::mode(const QStringList &arguments)
{
    const qsizetype flag = arguments.indexOf(QStringLiteral("-uiTestMode"));
    if (flag < 0 || flag + 1 >= arguments.size())
        return std::nullopt;
    const QString &value = arguments.at(flag + 1);
    if (value.startsWith(u'-'))
        return std::nullopt;
    return value;
}
