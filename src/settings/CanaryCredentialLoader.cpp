#include "settings/CanaryCredentialLoader.h"

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor when it goes, on every road out.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

struct PathComponents
{
    QByteArray parent;
    QByteArray fileName;
};

std::optional<PathComponents> validatedPathComponents(const QString &path)
{
    const QByteArray bytes = path.toLocal8Bit();
    if (!bytes.startsWith('/'))
        return std::nullopt;
    const qsizetype slash = bytes.lastIndexOf('/');
    PathComponents components{bytes.left(slash), bytes.mid(slash + 1)};
    // "/file" has the root as its folder.
    if (components.parent.isEmpty())
        components.parent = QByteArrayLiteral("/");
    if (components.fileName.isEmpty() || components.fileName == "." || components.fileName == "..")
        return std::nullopt;
    return components;
}

bool validatePrivateParent(int descriptor, uid_t expectedUserID)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == expectedUserID
        && (status.st_mode & 0777) == 0700;
}

std::optional<qint64> validatedFileByteCount(int descriptor, uid_t expectedUserID)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != expectedUserID
        || status.st_nlink != 1 || (status.st_mode & 0777) != 0600)
        return std::nullopt;
    if (status.st_size < 1 || status.st_size > CanaryCredentialLoader::maximumTokenByteCount)
        return std::nullopt;
    return qint64(status.st_size);
}

std::optional<QByteArray> readBytes(int descriptor, qint64 byteCount)
{
    QByteArray buffer(byteCount, '\0');
    qint64 filled = 0;
    while (filled < byteCount) {
        const ssize_t got = ::read(descriptor, buffer.data() + filled, size_t(byteCount - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        filled += got;
    }
    // The file must end where its size said: a file that grew since is refused.
    char extra = 0;
    ssize_t more = 0;
    do {
        more = ::read(descriptor, &extra, 1);
    } while (more < 0 && errno == EINTR);
    if (more != 0)
        return std::nullopt;
    return buffer;
}

bool isValidBearerTokenByte(char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
        || byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '+' || byte == '/' || byte == '=';
}

bool isNewline(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

std::optional<QString> validatedToken(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // Newlines at either end (a written file's LF or CR LF) are not part of the token.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isNewline(text.at(start)))
        ++start;
    while (end > start && isNewline(text.at(end - 1)))
        --end;
    text = text.mid(start, end - start);
    const QByteArray token = text.toUtf8();
    if (token.isEmpty() || token.size() > CanaryCredentialLoader::maximumTokenByteCount)
        return std::nullopt;
    for (const char byte : token) {
        if (!isValidBearerTokenByte(byte))
            return std::nullopt;
    }
    return text;
}

bool destroyToken(int descriptor, qint64 byteCount)
{
    if (::lseek(descriptor, 0, SEEK_SET) != 0)
        return false;
    static const std::array<char, 4096> zeros{};
    qint64 written = 0;
    while (written < byteCount) {
        const size_t chunk = size_t(std::min<qint64>(qint64(zeros.size()), byteCount - written));
        const ssize_t wrote = ::write(descriptor, zeros.data(), chunk);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        written += wrote;
    }
    return ::fsync(descriptor) == 0 && ::ftruncate(descriptor, 0) == 0 && ::fsync(descriptor) == 0;
}

std::optional<QString> fail(CanaryCredentialLoader::Error *error)
{
    if (error)
        *error = CanaryCredentialLoader::Error::unavailable;
    return std::nullopt;
}

} // namespace

QString CanaryCredentialLoader::description(Error)
{
    return QStringLiteral("Private update authorization is unavailable.");
}

std::optional<QString> CanaryCredentialLoader::consumeToken(const QProcessEnvironment &environment,
                                                            uid_t expectedUserID, Error *error)
{
    const QString path = environment.value(tokenFileEnvironmentKey);
    if (path.isEmpty())
        return fail(error);
    return consumeToken(path, expectedUserID, {}, error);
}

std::optional<QString> CanaryCredentialLoader::consumeToken(const QString &path, uid_t expectedUserID,
                                                            const std::function<void()> &beforeCleanup, Error *error)
{
    const std::optional<PathComponents> components = validatedPathComponents(path);
    if (!components)
        return fail(error);
    const Descriptor folder(::open(components->parent.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen() || !validatePrivateParent(folder.get(), expectedUserID))
        return fail(error);
    const Descriptor file(
        ::openat(folder.get(), components->fileName.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!file.isOpen())
        return fail(error);
    const std::optional<qint64> byteCount = validatedFileByteCount(file.get(), expectedUserID);
    if (!byteCount)
        return fail(error);
    const std::optional<QByteArray> bytes = readBytes(file.get(), *byteCount);
    if (!bytes)
        return fail(error);
    std::optional<QString> token = validatedToken(*bytes);
    if (!token)
        return fail(error);
    if (beforeCleanup) {
        bool hookFailed = false;
        try {
            beforeCleanup();
        } catch (...) {
            hookFailed = true;
        }
        if (hookFailed) {
            (void)destroyToken(file.get(), *byteCount);
            return fail(error);
        }
    }
    if (!destroyToken(file.get(), *byteCount))
        return fail(error);
    return token;
}
