#include "resumes/ResumeFileValidator.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    return {};
}

namespace ResumeFileValidator {

namespace {

// Closes the descriptor however the read ends.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::optional<ResumeFileValidationError> validate(std::optional<qint64> fileSize, const QString &pathExtension)
{
    if (!fileSize)
        return ResumeFileValidationError::Unreadable;
    if (*fileSize < 1)
        return ResumeFileValidationError::Empty;
    if (*fileSize > maximumFileSize)
        return ResumeFileValidationError::TooLarge;
    if (pathExtension.toLower() != u"pdf")
        return ResumeFileValidationError::NotPDF;
    return std::nullopt;
}

Result<QByteArray, ResumeFileValidationError> readCheckedNow(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    Descriptor file;
    do {
        file.fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } while (file.fd < 0 && errno == EINTR);
    if (file.fd < 0)
        return ResumeFileValidationError::Unreadable;
    struct stat status {};
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode))
        return ResumeFileValidationError::Unreadable;
    // QFileInfo::suffix is the text after the last dot of the name: "pdf" of "resume.pdf",
    // "txt" of "resume.pdf.txt", nothing of "resume".
    if (const auto refused = validate(qint64(status.st_size), QFileInfo(path).suffix()))
        return *refused;

    QByteArray bytes(maximumFileSize + 1, Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ResumeFileValidationError::Unreadable;
        if (got == 0)
            break;
        filled += got;
    }
    // The file may have changed since fstat: what was read decides.
    if (filled > maximumFileSize)
        return ResumeFileValidationError::TooLarge;
    if (filled == 0)
        return ResumeFileValidationError::Empty;
    bytes.truncate(filled);
    return bytes;
}

QCoro::Task<Result<QByteArray, ResumeFileValidationError>> readChecked(QString path)
{
    auto future = QtConcurrent::run([path] { return readCheckedNow(path); });
    co_return co_await future;
}

} // namespace ResumeFileValidator
