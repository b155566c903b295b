/*
 * Formats the settings screen's version and status lines from its arguments alone.
 */
#include "settings/SettingsText.h"

namespace SettingsText {

QString aboutVersion(const QString &version, const QString &build)
{
    // Both missing gives "1.0.0 (–)". The two values are filled in one pass, so a "%2" inside the
    // version would stay as text.
    return QStringLiteral("%1 (%2)").arg(version.isEmpty() ? QStringLiteral("1.0.0") : version,
                                         build.isEmpty() ? QStringLiteral("\u2013") : build);
}

QString updatesVersion(const QString &version, const QString &build)
{
    return QStringLiteral("Version %1 (%2)").arg(version, build);
}

QString updatesStatus(bool canCheckForUpdates)
{
    return canCheckForUpdates ? QStringLiteral("Checks for new versions; your package manager installs them")
                              : QStringLiteral("Updates come from your package manager");
}

} // namespace SettingsText
