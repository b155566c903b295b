#include "core/Utf8Prefix.h"

#include <QTextBoundaryFinder>

namespace Utf8Prefix {

QString of(const QString &text, qsizetype maxBytes)
{
    if (maxBytes < 1)
        return {};
    // Most texts fit whole; a text of at most maxBytes / 3 UTF-16 units always does.
    if (text.size() * 3 <= maxBytes || text.toUtf8().size() <= maxBytes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    qsizetype bytes = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        bytes += QStringView(text).mid(start, end - start).toUtf8().size();
        if (bytes > maxBytes)
            break;
        fits = end;
        start = end;
    }
    return text.left(fits);
}

} // namespace Utf8Prefix
