#pragma once

#include <QString>
#include <QStringView>

// Blanks, tabs and the other horizontal space separators: the white space of one line,
// line breaks not among it.
namespace HorizontalSpace {

inline bool contains(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

inline QString trimmed(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && contains(text.at(start)))
        ++start;
    while (end > start && contains(text.at(end - 1)))
        --end;
    return text.mid(start, end - start).toString();
}

} // namespace HorizontalSpace
