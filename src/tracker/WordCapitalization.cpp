/*
 * Copies the text in one pass, a flag marking whether the next letter or digit opens a word, so
 * "3RD" gives "3rd".
 */
#include "tracker/WordCapitalization.h"

namespace WordCapitalization {

QString capitalized(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool atWordStart = true;
    for (const QChar c : text) {
        if (!c.isLetterOrNumber()) {
            out.append(c);
            atWordStart = true;
            continue;
        }
        out.append(atWordStart ? c.toUpper() : c.toLower());
        atWordStart = false;
    }
    return out;
}

} // namespace WordCapitalization
