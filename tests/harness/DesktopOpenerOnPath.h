#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/LinkGate.h"

#include <csignal>

// The desktop's own opener as LinkGate runs it (no test opener), with an `xdg-open` of the
// test's own first on PATH: a script that writes each argument it was given on a line of
// `arguments()`, the session bus address it was given in `busAddress()`, and exits with
// `status`. Where a desktop has no browser, xdg-open says "no method available" and exits 3.
// With `missing`, PATH holds no xdg-open at all; with `hangs`, it never ends (until this
// ends: it is stopped by its process id). PATH is put back when it ends.
class DesktopOpenerOnPath
{
public:
    static constexpr int missing = -1;
    static constexpr int hangs = -2;

    explicit DesktopOpenerOnPath(int status)
        : m_path(qgetenv("PATH"))
    {
        LinkGate::setOpener({});
        if (status == missing) {
            qputenv("PATH", QFile::encodeName(m_dir.path()));
            return;
        }
        QFile script(m_dir.filePath(QStringLiteral("xdg-open")));
        script.open(QIODevice::WriteOnly);
        const bool hanging = status == hangs;
        script.write("#!/bin/sh\n" + (hanging ? "echo $$ > '" + file("pid") + "'\n" : QByteArray())
                     + "printf '%s\\n' \"$DBUS_SESSION_BUS_ADDRESS\" > '" + file("bus") + "'\n"
                     + "printf '%s\\n' \"$@\" > '" + file("args") + "'\n"
                     + (hanging ? QByteArray("exec sleep 3600\n") : "exit " + QByteArray::number(status) + "\n"));
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_path);
    }
    ~DesktopOpenerOnPath()
    {
        qputenv("PATH", m_path);
        QFile pid(m_dir.filePath(QStringLiteral("pid")));
        if (pid.open(QIODevice::ReadOnly)) {
            const qint64 id = pid.readAll().trimmed().toLongLong();
            if (id > 0)
                ::kill(pid_t(id), SIGTERM);
        }
    }

    DesktopOpenerOnPath(const DesktopOpenerOnPath &) = delete;
    DesktopOpenerOnPath &operator=(const DesktopOpenerOnPath &) = delete;

    // The arguments of the last run, one a line; empty before any ran.
    QByteArray arguments() const { return contents("args"); }
    // DBUS_SESSION_BUS_ADDRESS as the last run was given it, and a line's end.
    QByteArray busAddress() const { return contents("bus"); }

private:
    QByteArray file(const char *name) const { return QFile::encodeName(m_dir.filePath(QString::fromLatin1(name))); }
    QByteArray contents(const char *name) const
    {
        QFile read(m_dir.filePath(QString::fromLatin1(name)));
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }

    QByteArray m_path;
    QTemporaryDir m_dir;
};
