#pragma once

#include <QString>

// Cutting text to a byte budget for the server without breaking a character: the longest
// prefix of whole characters (grapheme clusters, so an accent or an emoji sequence stays
// with its base) whose UTF-8 form fits in `maxBytes`; empty when `maxBytes` is below 1.
namespace Utf8Prefix {

QString of(const QString &text, qsizetype maxBytes);

} // namespace Utf8Prefix
