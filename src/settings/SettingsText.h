#pragma once

#include <QString>

// Fixed texts of the settings screen that depend on a value.
namespace SettingsText {

// The about card: "2.4.1 (318)", with "1.0.0" and "–" for a missing version or build.
QString aboutVersion(const QString &version, const QString &build);
// The updates card: "Version 2.4.1 (318)", leaving a missing part empty.
QString updatesVersion(const QString &version, const QString &build);
// The updates card's second line. Debian's package manager installs every update; the
// application can at most look for one.
QString updatesStatus(bool canCheckForUpdates);

} // namespace SettingsText
