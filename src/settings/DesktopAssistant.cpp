#include "settings/DesktopAssistant.h"

#include "core/ChildEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace DesktopAssistant {

QStringList entryNames()
{
    return {QStringLiteral("com.anthropic.claudefordesktop.desktop"), QStringLiteral("claude-desktop.desktop"),
            QStringLiteral("claude.desktop")};
}

QStringList dataDirectories()
{
    QStringList folders;
    if (const passwd *user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) {
        const QString home = QString::fromLocal8Bit(user->pw_dir);
        folders << home + QStringLiteral("/.local/share")
                << home + QStringLiteral("/.local/share/flatpak/exports/share");
    }
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString &folder : system.split(u':', Qt::SkipEmptyParts)) {
        // Only absolute folders: a relative one would be read against the working folder.
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    }
    folders << QStringLiteral("/var/lib/flatpak/exports/share");
    folders.removeDuplicates();
    return folders;
}

std::optional<QString> findEntry(const QStringList &dataDirectories)
{
    for (const QString &name : entryNames()) {
        for (const QString &folder : dataDirectories) {
            const QFileInfo entry(folder + QStringLiteral("/applications/") + name);
            if (entry.isFile() && entry.isReadable())
                return entry.absoluteFilePath();
        }
    }
    return std::nullopt;
}

QString launcherPath() { return QStandardPaths::findExecutable(QStringLiteral("gio")); }

bool launch(const QString &launcher, const QString &entry)
{
    if (launcher.isEmpty() || entry.isEmpty())
        return false;
    QProcess process;
    process.setProgram(launcher);
    process.setArguments({QStringLiteral("launch"), entry});
    process.setProcessEnvironment(ChildEnvironment::forChild());
    return process.startDetached();
}

} // namespace DesktopAssistant
