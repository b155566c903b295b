/*
 * Checks a picked resume file and hands back its bytes. The file is read first, and validate then
 * judges the size of what was read, so the checked size and the returned bytes belong together.
 */
#include "resumes/ResumeFileValidator.h"

#include "core/CheckedFileRead.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

QString userMessage(ResumeFileValidationError error)
{
    switch (error) {
    case ResumeFileValidationError::Unreadable:
        return QStringLiteral("Couldn't read the file. Pick your resume PDF again.");
    case ResumeFileValidationError::Empty:
        return QStringLiteral("That file looks empty. Pick your resume PDF again.");
    case ResumeFileValidationError::TooLarge:
        return QStringLiteral("That PDF is too large (max 10 MB). Pick a smaller file.");
    case ResumeFileValidationError::NotPDF:
        return QStringLiteral("Please pick a PDF resume.");
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

namespace ResumeFileValidator {

std::optional<ResumeFileValidationError> validate(std::optional<qint64> fileSize, const QString &pathExtension)
{
    if (!fileSize)
        return ResumeFileValidationError::Unreadable;
    if (*fileSize < 1)
        return ResumeFileValidationError::Empty;
    // The limit itself is allowed: 10,485,760 bytes pass, 10,485,761 do not.
    if (*fileSize > maximumFileSize)
        return ResumeFileValidationError::TooLarge;
    // Expects the extension without its dot; "PDF" passes, and a name without an extension is
    // refused.
    if (pathExtension.toLower() != u"pdf")
        return ResumeFileValidationError::NotPDF;
    return std::nullopt;
}

Result<QByteArray, ResumeFileValidationError> readCheckedNow(const QString &path)
{
    const auto read = CheckedFileRead::readNow(path, maximumFileSize);
    if (!read.ok()) {
        // Only the size failure keeps its own text; the other read failures become Unreadable.
        return read.error() == CheckedFileRead::Failure::TooLarge ? ResumeFileValidationError::TooLarge
                                                                   : ResumeFileValidationError::Unreadable;
    }
    // QFileInfo::suffix is the text after the last dot of the name: "pdf" of "resume.pdf",
    // "txt" of "resume.pdf.txt", nothing of "resume".
    if (const auto refused = validate(read.value().size(), QFileInfo(path).suffix()))
        return *refused;
    return read.value();
}

QCoro::Task<Result<QByteArray, ResumeFileValidationError>> readChecked(QString path)
{
    // The lambda copies `path`, so the worker does not depend on the coroutine frame.
    auto future = QtConcurrent::run([path] { return readCheckedNow(path); });
    co_return co_await future;
}

} // namespace ResumeFileValidator
