/*
 * Turns a hex text into a colour in three steps: trim the ends, read the digits into one number,
 * then split that number by the trimmed length.
 */
#include "ui/HexColor.h"

namespace {

QStringView trimmedToAlphanumerics(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && !text[begin].isLetterOrNumber())
        ++begin;
    while (end > begin && !text[end - 1].isLetterOrNumber())
        --end;
    return text.mid(begin, end - begin);
}

// Hex digits from the start (after an optional "0x"), stopping at the first other character.
quint64 scanHex(QStringView text)
{
    if (text.startsWith(u"0x", Qt::CaseInsensitive))
        text = text.mid(2);
    quint64 value = 0;
    for (QChar c : text) {
        // QChar::isDigit also accepts other scripts' digits; the upper bound keeps only the ASCII
        // ones, whose offset from '0' is their value.
        const int digit = QChar::isDigit(c.unicode()) && c.unicode() <= '9' ? c.unicode() - '0'
            : (c.toLower() >= u'a' && c.toLower() <= u'f') ? c.toLower().unicode() - 'a' + 10
                                                           : -1;
        if (digit < 0)
            break;
        value = value * 16 + quint64(digit);
    }
    return value;
}

} // namespace

QColor HexColor::fromHex(QStringView text)
{
    const QStringView hex = trimmedToAlphanumerics(text);
    const quint64 v = scanHex(hex);
    int a = 1, r = 1, g = 1, b = 0;
    // The length counts characters, not digits read: "12G" scans as 0x12 and still takes the
    // three-character case, giving red 0, green 17, blue 34.
    switch (hex.size()) {
    case 8:
        a = int((v >> 24) & 0xFF), r = int((v >> 16) & 0xFF), g = int((v >> 8) & 0xFF), b = int(v & 0xFF);
        break;
    case 6:
        a = 255, r = int((v >> 16) & 0xFF), g = int((v >> 8) & 0xFF), b = int(v & 0xFF);
        break;
    case 3:
        // 17 is 0x11, so 0xF becomes 0xFF.
        a = 255, r = int((v >> 8) & 0xF) * 17, g = int((v >> 4) & 0xF) * 17, b = int(v & 0xF) * 17;
        break;
    default:
        break;
    }
    return QColor::fromRgb(r, g, b, a);
}
