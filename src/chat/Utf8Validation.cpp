#include "chat/Utf8Validation.h"

#include <cstring>

namespace Utf8Validation {

namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Skips a run of ASCII eight bytes at a time; most chat text is ASCII.
qsizetype asciiRun(const unsigned char *p, qsizetype size)
{
    qsizetype i = 0;
    while (i + 8 <= size) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
        i += 8;
    }
    while (i < size && p[i] < 0x80)
        ++i;
    return i;
}

} // namespace

bool isValid(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        i += asciiRun(p + i, size - i);
        if (i >= size)
            break;
        const unsigned char c = p[i];
        if (c >= 0xC2 && c <= 0xDF) {
            if (i + 1 >= size || !continuation(p[i + 1]))
                return false;
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (i + 2 >= size || !continuation(p[i + 1]) || !continuation(p[i + 2]))
                return false;
            // E0 needs A0..BF (no overlong forms); ED needs 80..9F (no surrogates).
            if ((c == 0xE0 && p[i + 1] < 0xA0) || (c == 0xED && p[i + 1] > 0x9F))
                return false;
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (i + 3 >= size || !continuation(p[i + 1]) || !continuation(p[i + 2]) || !continuation(p[i + 3]))
                return false;
            // F0 needs 90..BF (no overlong forms); F4 needs 80..8F (nothing past U+10FFFF).
            if ((c == 0xF0 && p[i + 1] < 0x90) || (c == 0xF4 && p[i + 1] > 0x8F))
                return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace Utf8Validation
