#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The Claude desktop application, as the AI connector card offers it: found by its XDG
// desktop entry and started by `gio launch` (GLib's launcher, which reads the entry's Exec
// line the way the desktop would). Without an entry, or without gio, it is not offered.
namespace DesktopAssistant {

// The entry names its packages install, in the order they are looked for.
QStringList entryNames();
// The data folders whose "applications" subfolder holds desktop entries: the user's own
// (under the home folder of the user database, not the environment's HOME), the
// XDG_DATA_DIRS ones (or /usr/local/share and /usr/share), and Flatpak's exports.
QStringList dataDirectories();
// The first entry found under `dataDirectories`.
std::optional<QString> findEntry(const QStringList &dataDirectories);
// The launcher's path, or empty when it is not installed.
QString launcherPath();
// Starts the entry detached; false when it could not be started.
bool launch(const QString &launcher, const QString &entry);

} // namespace DesktopAssistant
