#pragma once

#include <QString>
#include <QStringList>

// The character rules the description code shares. Two white-space sets are kept apart on
// purpose: "horizontal" never includes a line break, "white space" does.
namespace DescriptionText {

bool isHorizontalSpace(QChar c);
bool isLineBreak(QChar c);
// Trims spaces, tabs and other space separators, never line breaks.
QString trimHorizontal(const QString &text);
// Trims white space and line breaks.
QString trimWhitespace(const QString &text);
QStringList graphemes(const QString &text);

} // namespace DescriptionText
