#pragma once

#include "core/Result.h"

#include <QString>

#include <optional>

#include <sys/types.h>

// The readiness marker that release-qualification tooling asks for through the
// environment: once the main window is on screen the process writes its identifier and a
// line feed into a new file. The file may only be made inside the temporary directory,
// along real directories (no symbolic link anywhere below it), created exclusively with
// owner-only permissions, flushed to storage, and never left half-written.
namespace ReleaseQualificationReadiness {

QString environmentVariable();

// errno of the failed call.
struct PosixError
{
    int code = 0;
};

// The system calls that can fail after the file exists; replaceable so tests can make them fail.
struct FileCalls
{
    ssize_t (*write)(int fd, const void *data, size_t size);
    int (*fsync)(int fd);
    static FileCalls system();
};

// Where the marker for `path` may be created: the real path of its directory, which must
// lie inside (or be) `temporaryDirectory`, plus the file name. None for any other path, a
// parent that does not exist, or one reached through a symbolic link.
std::optional<QString> markerPath(const QString &path, const QString &temporaryDirectory);

// Creates `markerPath` (as returned above) and writes "<processIdentifier>\n" into it. An
// existing file is never touched. When writing or flushing fails the new file is removed
// again, so a marker that exists is always complete.
Outcome<PosixError> writeMarker(const QString &markerPath, qint32 processIdentifier,
                                const QString &temporaryDirectory, const FileCalls &calls = FileCalls::system());

} // namespace ReleaseQualificationReadiness
