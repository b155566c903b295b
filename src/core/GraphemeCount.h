#pragma once

#include <QString>

// The number of user-perceived characters in `text` (extended grapheme clusters): an
// accented letter or an emoji sequence counts once, as the person who typed it counts it.
qsizetype graphemeCount(const QString &text);
