/*
 * Converts key names by splitting them at underscores, and applies that to the top level of an
 * object; nested objects keep their keys.
 */
#include "core/ServerKeys.h"

QString ServerKeys::camelCase(const QString &key)
{
    if (!key.contains(u'_'))
        return key;
    qsizetype first = 0;
    while (first < key.size() && key[first] == u'_')
        ++first;
    if (first == key.size())
        return key;
    qsizetype last = key.size() - 1;
    // Needs no lower bound, as the check above ensures a character other than "_".
    while (key[last] == u'_')
        --last;
    const QStringList parts = key.mid(first, last - first + 1).split(u'_', Qt::SkipEmptyParts);
    // A single word keeps its case: "_ID" stays "_ID", while "USER_ID" becomes "userId".
    if (parts.size() == 1)
        return key;
    QString out = key.left(first) + parts.first().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i)
        out += parts[i].left(1).toUpper() + parts[i].mid(1).toLower();
    return out + key.mid(last + 1);
}

QJsonObject ServerKeys::converted(const QJsonObject &object)
{
    bool needed = false;
    for (auto it = object.begin(); it != object.end() && !needed; ++it)
        needed = it.key().contains(u'_');
    if (!needed)
        return object;
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(camelCase(it.key()), it.value());
    return out;
}
