/*
 * Walks the list once, checking each trimmed name's lower-case form against a set, so " Acme" then
 * "ACME" gives just "Acme".
 */
#include "core/DistinctNames.h"

#include <QSet>

namespace DistinctNames {

QStringList caseInsensitive(const QStringList &names)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &name : names) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty() || seen.contains(trimmed.toLower()))
            continue;
        seen.insert(trimmed.toLower());
        result.append(trimmed);
    }
    return result;
}

} // namespace DistinctNames
