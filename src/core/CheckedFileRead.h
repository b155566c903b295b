#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

// The one read of a file the user picked: opened once, without following a final link and
// without blocking on a FIFO, checked to be an ordinary file through that descriptor, and
// read whole up to a bound, so a file swapped or grown between the check and the read is
// refused rather than read. At most one byte past the bound is read. An empty file is read
// as no bytes; what that means is the caller's to say.
namespace CheckedFileRead {

enum class Failure {
    // Missing, unreadable, not an ordinary file, or a link.
    Unreadable,
    // More than the bound, by its size or by what the read found.
    TooLarge,
};

// Blocking I/O: call it off the GUI thread (`read` does).
Result<QByteArray, Failure> readNow(const QString &path, qint64 maxBytes);
// The same on a worker thread; the result comes back on the caller's thread.
QCoro::Task<Result<QByteArray, Failure>> read(QString path, qint64 maxBytes);

} // namespace CheckedFileRead
