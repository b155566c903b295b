#include "chat/SSELineSplitter.h"

#include "chat/Utf8Validation.h"

#include <QtGlobal>

#include <cstring>
#include <string.h>

namespace {

constexpr quint64 ones = 0x0101010101010101ULL;
constexpr quint64 highBits = 0x8080808080808080ULL;
constexpr quint64 lowBits = 0x7F7F7F7F7F7F7F7FULL;

// The high bit of every byte of `word` that equals `byte`, and no other bit.
quint64 bytesEqual(quint64 word, unsigned char byte)
{
    const quint64 x = word ^ (ones * byte);
    return ~(((x & lowBits) + lowBits) | x | lowBits);
}

quint64 load(const char *p)
{
    quint64 word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

} // namespace

// One pass, eight bytes at a time: whether every byte is ASCII and whether a carriage
// return stands anywhere but before a line feed. Text that is not all ASCII is then
// checked as UTF-8 in one more pass over the same bytes.
SSELineSplitter::LineCheck SSELineSplitter::checkLines(QByteArrayView lines)
{
    const char *p = lines.data();
    const qsizetype size = lines.size();
    quint64 seen = 0;
    quint64 lone = 0;
    qsizetype i = 0;
    for (; i + 9 <= size; i += 8) {
        const quint64 word = load(p + i);
        seen |= word;
        lone |= bytesEqual(word, '\r') & ~bytesEqual(load(p + i + 1), '\n');
    }
    bool loneReturn = lone != 0;
    for (; i < size; ++i) {
        seen |= quint64(static_cast<unsigned char>(p[i]));
        // The last byte is a line feed, so a carriage return always has a byte after it.
        loneReturn = loneReturn || (p[i] == '\r' && p[i + 1] != '\n');
    }
    LineCheck check;
    check.validUtf8 = (seen & highBits) == 0 || Utf8Validation::isValid(lines);
    check.noLoneCarriageReturn = !loneReturn;
    return check;
}

const char *SSELineSplitter::lastLineFeed(const char *begin, const char *end)
{
    return static_cast<const char *>(memrchr(begin, '\n', size_t(end - begin)));
}

QByteArrayView SSELineSplitter::readUncheckedLine(QByteArrayView line, LineCheck check)
{
    if (!check.validUtf8 && !Utf8Validation::isValid(line))
        return {};
    if (check.noLoneCarriageReturn || !line.contains('\r'))
        return line;
    m_scratch.resize(0);
    for (char c : line)
        if (c != '\r')
            m_scratch.append(c);
    return m_scratch;
}
