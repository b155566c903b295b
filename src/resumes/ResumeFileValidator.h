#pragma once

#include "core/Result.h"
#include "resumes/ResumeFileValidationError.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

// The local check of a resume before upload: an ordinary file (no link, FIFO, device or
// folder), 1 byte to 10 MiB, named .pdf in any case. Size goes before type, so an empty
// notes.txt is "empty". The contents are not examined.
namespace ResumeFileValidator {

constexpr qint64 maximumFileSize = 10 * 1024 * 1024;

// The size and name part of the check; no size means it could not be read.
std::optional<ResumeFileValidationError> validate(std::optional<qint64> fileSize, const QString &pathExtension);

// Reads `path` through CheckedFileRead (one open, no link, no FIFO, at most one byte past
// the limit), then checks what was read. Blocking I/O: call it off the GUI thread
// (`readChecked` does).
Result<QByteArray, ResumeFileValidationError> readCheckedNow(const QString &path);
// The same on a worker thread; the result comes back on the caller's thread.
QCoro::Task<Result<QByteArray, ResumeFileValidationError>> readChecked(QString path);

} // namespace ResumeFileValidator
