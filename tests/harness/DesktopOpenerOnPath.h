#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/LinkGate.h"

// The desktop's own opener as LinkGate runs it (no test opener), with an `xdg-open` of the
// test's own first on PATH: a script that writes each argument it was given on a line of
// `arguments()` and exits with `status`. Where a desktop has no browser, xdg-open says "no
// method available" and exits 3. With `missing`, PATH holds no xdg-open at all. PATH is put
// back when it ends.
class DesktopOpenerOnPath
{
public:
    static constexpr int missing = -1;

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
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(m_dir.filePath(QStringLiteral("args")))
                     + "'\nexit " + QByteArray::number(status) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_path);
    }
    ~DesktopOpenerOnPath() { qputenv("PATH", m_path); }

    DesktopOpenerOnPath(const DesktopOpenerOnPath &) = delete;
    DesktopOpenerOnPath &operator=(const DesktopOpenerOnPath &) = delete;

    // The arguments of the last run, one a line; empty before any ran.
    QByteArray arguments() const
    {
        QFile file(m_dir.filePath(QStringLiteral("args")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QByteArray m_path;
    QTemporaryDir m_dir;
};
