#pragma once

#include "chat/Utf8Validation.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <cstring>
#include <string.h>
#include <type_traits>

// Cuts the bytes of a response body into lines as they arrive. Lines end at a line feed
// (0x0A); carriage returns are dropped wherever they stand, so CRLF ends a line as LF does
// and a lone CR ends nothing. Working on bytes means a chunk boundary inside a multi-byte
// character or between CR and LF changes nothing. Each line is read as UTF-8 on its own; a
// line that is not valid UTF-8 is handed on as empty, so it acts as a blank line.
//
// The whole lines of a chunk are checked in one pass (valid UTF-8 as a whole means valid
// line by line, since a line feed never stands inside a character); only a chunk that
// fails, or holds a lone carriage return, is checked again line by line. The partial line
// and the scratch line keep their capacity from line to line.
//
// A line is at most `maxLineBytes` long. The server decides where lines end, so a body that
// never sends a line feed would otherwise grow the partial line for as long as the turn
// lasts. A longer line ends the reading for good (`overflowed()`), its bytes dropped.
class SSELineSplitter
{
public:
    // Far above any real event line (a few kilobytes of JSON at most).
    static constexpr qsizetype defaultMaxLineBytes = 1024 * 1024;

    explicit SSELineSplitter(qsizetype maxLineBytes = defaultMaxLineBytes) : m_maxLineBytes(maxLineBytes) {}

    // Calls `onLine(QByteArrayView)` for every line the chunk completes. A callback that
    // returns false stops the reading: the rest of the chunk and the partial line are dropped.
    // Nothing more is read once a line was too long.
    template<typename F>
    void feed(QByteArrayView chunk, F &&onLine)
    {
        if (m_overflowed)
            return;
        const char *p = chunk.data();
        const char *const end = p + chunk.size();
        if (!m_partial.isEmpty() && p != end) {
            const auto *found = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            if (!keepPartial(p, (found ? found : end) - p) || !found)
                return;
            const bool goOn = emitLine(QByteArrayView(m_partial), LineCheck{}, onLine);
            m_partial.resize(0);
            if (!goOn)
                return;
            p = found + 1;
        }
        const char *const last = lastLineFeed(p, end);
        if (last) {
            const LineCheck check = checkLines(QByteArrayView(p, last + 1));
            while (p <= last) {
                const auto *found = static_cast<const char *>(std::memchr(p, '\n', size_t(last + 1 - p)));
                if (found - p > m_maxLineBytes) {
                    overflow();
                    return;
                }
                if (!emitLine(QByteArrayView(p, found), check, onLine))
                    return;
                p = found + 1;
            }
        }
        keepPartial(p, end - p);
    }

    // The body ended normally: an unfinished line that is not empty is a line too.
    template<typename F>
    void finish(F &&onLine)
    {
        if (!m_partial.isEmpty())
            emitLine(QByteArrayView(m_partial), LineCheck{}, onLine);
        m_partial.resize(0);
    }

    // A line ran past `maxLineBytes`: the reading stopped there.
    bool overflowed() const { return m_overflowed; }
    // The bytes held for the unfinished line and the scratch line.
    qsizetype heldBytes() const { return m_partial.capacity() + m_scratch.capacity(); }

private:
    // What a run of whole lines is known to be; the defaults know nothing.
    struct LineCheck
    {
        bool validUtf8 = false;
        bool noLoneCarriageReturn = false;
    };

    // `lines` ends with a line feed.
    static LineCheck checkLines(QByteArrayView lines);
    static const char *lastLineFeed(const char *begin, const char *end);

    template<typename F>
    bool emitLine(QByteArrayView line, LineCheck check, F &onLine)
    {
        const QByteArrayView read = readLine(line, check);
        if constexpr (std::is_void_v<decltype(onLine(read))>) {
            onLine(read);
            return true;
        } else {
            return onLine(read);
        }
    }

    // The line as handed on: its carriage returns dropped, or empty when not UTF-8.
    QByteArrayView readLine(QByteArrayView line, LineCheck check)
    {
        if (!line.isEmpty() && line.back() == '\r')
            line.chop(1);
        if (check.validUtf8 && check.noLoneCarriageReturn)
            return line;
        return readUncheckedLine(line, check);
    }
    QByteArrayView readUncheckedLine(QByteArrayView line, LineCheck check);

    // Adds to the unfinished line unless that makes it too long; false once it would.
    bool keepPartial(const char *from, qsizetype size)
    {
        if (m_partial.size() + size > m_maxLineBytes) {
            overflow();
            return false;
        }
        m_partial.append(from, size);
        return true;
    }
    void overflow()
    {
        m_overflowed = true;
        m_partial = QByteArray();
    }

    qsizetype m_maxLineBytes;
    bool m_overflowed = false;
    QByteArray m_partial;
    // A line with carriage returns inside, without them.
    QByteArray m_scratch;
};

// The splitter's word-at-a-time helpers.
namespace SSELineSplitterDetail {

constexpr quint64 ones = 0x0101010101010101ULL;
constexpr quint64 highBits = 0x8080808080808080ULL;
constexpr quint64 lowBits = 0x7F7F7F7F7F7F7F7FULL;

// The high bit of every byte of `word` that equals `byte`, and no other bit.
inline quint64 bytesEqual(quint64 word, unsigned char byte)
{
    const quint64 x = word ^ (ones * byte);
    return ~(((x & lowBits) + lowBits) | x | lowBits);
}

inline quint64 load(const char *p)
{
    quint64 word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

} // namespace SSELineSplitterDetail

// One pass, eight bytes at a time: whether every byte is ASCII and whether a carriage
// return stands anywhere but before a line feed. Text that is not all ASCII is then
// checked as UTF-8 in one more pass over the same bytes.
inline SSELineSplitter::LineCheck SSELineSplitter::checkLines(QByteArrayView lines)
{
    using namespace SSELineSplitterDetail;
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

inline const char *SSELineSplitter::lastLineFeed(const char *begin, const char *end)
{
    return static_cast<const char *>(memrchr(begin, '\n', size_t(end - begin)));
}

inline QByteArrayView SSELineSplitter::readUncheckedLine(QByteArrayView line, LineCheck check)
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
