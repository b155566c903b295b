#include "ui/NameInitial.h"

#include <QTextBoundaryFinder>

namespace {

// Where the name's first visible character starts: white space and format characters
// (a direction mark, a zero-width space, a byte-order mark) draw nothing, and a tile showing
// one would look empty.
qsizetype firstVisible(QStringView name)
{
    qsizetype at = 0;
    while (at < name.size()) {
        const bool pair = at + 1 < name.size() && name[at].isHighSurrogate() && name[at + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(name[at], name[at + 1]) : name[at].unicode();
        if (!QChar::isSpace(c) && QChar::category(c) != QChar::Other_Format)
            return at;
        at += pair ? 2 : 1;
    }
    return at;
}

} // namespace

QString NameInitial::ofName(QStringView name)
{
    const QString rest = name.mid(firstVisible(name)).toString();
    if (rest.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, rest);
    const qsizetype end = finder.toNextBoundary();
    return rest.left(end > 0 ? end : rest.size()).toUpper();
}
