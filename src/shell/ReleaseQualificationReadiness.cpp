/*
 * Checks where a readiness marker may be created, then creates it there. markerPath() turns a
 * requested path into a real one inside the temporary directory, or gives none; writeMarker()
 * takes that result, opens the directories again one by one and creates the file relative to the
 * last descriptor. The two share no state, so writeMarker() repeats the containment check itself.
 * Failures come back as errno values, and the directory descriptors are closed on success and
 * failure alike.
 */
#include "shell/ReleaseQualificationReadiness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ReleaseQualificationReadiness {

namespace {

// O_NOFOLLOW refuses a symbolic link as the last component of the opened path, and O_DIRECTORY
// refuses anything but a directory.
constexpr int directoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Absolute, with "." and ".." removed; symbolic links left as they are.
QString standardized(const QString &path) { return QDir::cleanPath(QDir::current().absoluteFilePath(path)); }

QStringList componentsOf(const QString &path) { return path.split(u'/', Qt::SkipEmptyParts); }

// Compares whole components, so /tmp2/a is not inside /tmp, as a plain string prefix would have
// it. Equal paths count as inside.
bool beginsWith(const QStringList &components, const QStringList &prefix)
{
    return components.size() >= prefix.size() && components.mid(0, prefix.size()) == prefix;
}

// The path with every symbolic link resolved; none when it does not exist.
std::optional<QString> resolved(const QString &path)
{
    char buffer[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), buffer))
        return std::nullopt;
    return QFile::decodeName(buffer);
}

// lstat() looks at the link itself, so a link to a directory is refused, where stat() would accept
// it.
bool isRealDirectory(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QString parentOf(const QString &path) { return QFileInfo(path).path(); }

void closeAll(const QList<int> &descriptors)
{
    for (auto it = descriptors.crbegin(); it != descriptors.crend(); ++it)
        ::close(*it);
}

// Descriptors from the temporary directory down to the marker's directory, each opened
// relative to the one before and without following a link.
Result<QList<int>, PosixError> openParentDirectories(const QString &markerPath, const QString &temporaryDirectory)
{
    const auto root = resolved(standardized(temporaryDirectory));
    // Only the parent is resolved: the marker itself does not exist yet, and realpath() fails on a
    // missing file.
    const auto parent = resolved(parentOf(standardized(markerPath)));
    if (!root || !parent)
        return PosixError{ENOENT};
    const QStringList rootComponents = componentsOf(*root);
    const QStringList parentComponents = componentsOf(*parent);
    if (!beginsWith(parentComponents, rootComponents))
        return PosixError{EINVAL};

    QList<int> descriptors;
    const int first = ::open(QFile::encodeName(*root).constData(), directoryFlags);
    if (first < 0)
        return PosixError{errno};
    descriptors.append(first);
    // For /tmp and /tmp/a/b this starts at index 1 and opens a, then b. A marker directly in the
    // temporary directory skips the loop, so on success the list still holds at least the root's
    // descriptor.
    for (qsizetype i = rootComponents.size(); i < parentComponents.size(); ++i) {
        const int next = ::openat(descriptors.last(), QFile::encodeName(parentComponents.at(i)).constData(),
                                  directoryFlags);
        if (next < 0) {
            // Kept before closeAll(), whose close() calls may overwrite errno.
            const int code = errno;
            closeAll(descriptors);
            return PosixError{code};
        }
        descriptors.append(next);
    }
    return descriptors;
}

Outcome<PosixError> writeAll(int fd, const QByteArray &bytes, const FileCalls &calls)
{
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        // A write may take fewer bytes than offered: if 2 of the 5 bytes of "4321\n" go out, the
        // next turn offers the remaining 3.
        const ssize_t written = calls.write(fd, bytes.constData() + offset, size_t(bytes.size() - offset));
        if (written < 0) {
            // Interrupted before anything was written, so the same bytes are offered again.
            if (errno == EINTR)
                continue;
            return PosixError{errno};
        }
        // A write that makes no progress would otherwise repeat for ever.
        if (written == 0)
            return PosixError{EIO};
        offset += written;
    }
    return Done{};
}

} // namespace

QString environmentVariable() { return QStringLiteral("PELLORA_RELEASE_QUALIFICATION_READY_FILE"); }

FileCalls FileCalls::system() { return FileCalls{&::write, &::fsync}; }

std::optional<QString> markerPath(const QString &path, const QString &temporaryDirectory)
{
    const QString temporary = standardized(temporaryDirectory);
    const QString marker = standardized(path);
    const QString name = QFileInfo(marker).fileName();
    if (name.isEmpty())
        return std::nullopt;
    const QString parent = parentOf(marker);
    const QStringList temporaryComponents = componentsOf(temporary);
    const QStringList parentComponents = componentsOf(parent);
    if (!beginsWith(parentComponents, temporaryComponents))
        return std::nullopt;

    const auto start = resolved(temporary);
    if (!start)
        return std::nullopt;
    QString walked = *start;
    // Walks the requested names below the resolved temporary directory. If /tmp links to
    // /private/tmp, a request for /tmp/b/ready checks /private/tmp/b and gives
    // /private/tmp/b/ready; links in the temporary directory's own path are accepted.
    for (qsizetype i = temporaryComponents.size(); i < parentComponents.size(); ++i) {
        walked += u'/' + parentComponents.at(i);
        if (!isRealDirectory(walked))
            return std::nullopt;
    }
    if (resolved(parent) != walked)
        return std::nullopt;
    return walked + u'/' + name;
}

Outcome<PosixError> writeMarker(const QString &markerPath, qint32 processIdentifier,
                                const QString &temporaryDirectory, const FileCalls &calls)
{
    auto opened = openParentDirectories(markerPath, temporaryDirectory);
    if (!opened.ok())
        return opened.error();
    const QList<int> directories = opened.value();
    const QByteArray name = QFile::encodeName(QFileInfo(standardized(markerPath)).fileName());

    // O_EXCL makes an existing file fail with EEXIST, so the unlinkat() below can only follow a
    // creation by this call.
    const int fd = ::openat(directories.last(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
    if (fd < 0) {
        const int code = errno;
        closeAll(directories);
        return PosixError{code};
    }

    Outcome<PosixError> outcome = writeAll(fd, QByteArray::number(processIdentifier) + '\n', calls);
    // Flushed only after a complete write; a failed flush counts like a failed write and removes
    // the file.
    if (outcome.ok() && calls.fsync(fd) != 0)
        outcome = PosixError{errno};
    if (!outcome.ok())
        ::unlinkat(directories.last(), name.constData(), 0); // a half-written marker must not read as ready
    ::close(fd);
    closeAll(directories);
    return outcome;
}

} // namespace ReleaseQualificationReadiness
