#include "core/CheckedFileRead.h"

#include <QCoroFuture>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CheckedFileRead {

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

Result<QByteArray, Failure> readNow(const QString &path, qint64 maxBytes)
{
    const QByteArray encoded = QFile::encodeName(path);
    Descriptor file;
    do {
        file.fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } while (file.fd < 0 && errno == EINTR);
    if (file.fd < 0)
        return Failure::Unreadable;
    struct stat status {};
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode))
        return Failure::Unreadable;
    if (qint64(status.st_size) > maxBytes)
        return Failure::TooLarge;

    // Sized by what fstat saw (plus the one byte that tells growth), not by the bound, so a
    // small file under a large bound takes little memory.
    QByteArray bytes(qint64(status.st_size) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                break;
            bytes.resize(std::min(maxBytes + 1, filled * 2 + 1));
        }
        const ssize_t got = ::read(file.fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Failure::Unreadable;
        if (got == 0)
            break;
        filled += got;
    }
    // The file may have changed since fstat: what was read decides.
    if (filled > maxBytes)
        return Failure::TooLarge;
    bytes.truncate(filled);
    return bytes;
}

QCoro::Task<Result<QByteArray, Failure>> read(QString path, qint64 maxBytes)
{
    auto future = QtConcurrent::run([path, maxBytes] { return readNow(path, maxBytes); });
    co_return co_await future;
}

} // namespace CheckedFileRead
