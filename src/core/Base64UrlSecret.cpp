#include "core/Base64UrlSecret.h"

#include <QByteArray>

#include <array>

#include <sys/random.h>

namespace Base64UrlSecret {

bool systemRandomBytes(std::span<std::byte> buffer)
{
    // Requests of up to 256 bytes are never cut short once the pool is initialised; a
    // short or failed read is still treated as a failure rather than retried.
    const ssize_t read = getrandom(buffer.data(), buffer.size(), 0);
    return read == static_cast<ssize_t>(buffer.size());
}

QString encode(QByteArrayView bytes)
{
    return QString::fromLatin1(QByteArray(bytes.data(), bytes.size())
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool isValid(QStringView text, qsizetype minLength, qsizetype maxLength)
{
    if (text.size() < minLength || text.size() > maxLength || text.isEmpty())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
                        || u == u'-' || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<QString> random(const RandomSource &source)
{
    std::array<std::byte, 32> bytes{};
    if (!source || !source(bytes))
        return std::nullopt;
    QString secret = encode(QByteArrayView(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    bytes.fill(std::byte{0});
    return secret;
}

bool constantTimeEquals(QStringView a, QStringView b)
{
    // The lengths of these secrets are public (fixed by the protocol).
    if (a.size() != b.size())
        return false;
    char16_t difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= a[i].unicode() ^ b[i].unicode();
    return difference == 0;
}

} // namespace Base64UrlSecret
