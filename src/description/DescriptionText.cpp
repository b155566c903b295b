/*
 * Trims text by one of two white-space sets and splits it into user-perceived characters. Both
 * trims move two indexes inward and copy once, so text made up wholly of trimmed characters comes
 * back empty.
 */
#include "description/DescriptionText.h"

#include <QTextBoundaryFinder>

namespace DescriptionText {

bool isHorizontalSpace(QChar c)
{
    // Tab is a control character by category, so the separator test alone would miss it.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString trimHorizontal(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isHorizontalSpace(text.at(start)))
        ++start;
    while (end > start && isHorizontalSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString trimWhitespace(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c.isSpace() || isLineBreak(c); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QStringList graphemes(const QString &text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype last = 0;
    while (finder.toNextBoundary() != -1) {
        // Positions count UTF-16 units, so an emoji stored as a surrogate pair becomes one entry
        // of size 2.
        const qsizetype at = finder.position();
        if (at > last)
            result.append(text.mid(last, at - last));
        last = at;
    }
    return result;
}

} // namespace DescriptionText
