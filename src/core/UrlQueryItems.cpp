/*
 * Splits an encoded query into ordered items and looks them up by decoded name. Splitting comes
 * before decoding, so "a=1%262" is one item with the value "1&2".
 */
#include "core/UrlQueryItems.h"

#include <QUrl>

namespace UrlQueryItems {

namespace {
QString decoded(QStringView encoded)
{
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}
} // namespace

QList<UrlQueryItem> parse(QStringView encodedQuery)
{
    QList<UrlQueryItem> items;
    if (encodedQuery.isEmpty())
        return items;
    for (const QStringView part : encodedQuery.split(u'&')) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals < 0)
            items.append({decoded(part), std::nullopt});
        else
            items.append({decoded(part.left(equals)), decoded(part.mid(equals + 1))});
    }
    return items;
}

std::optional<QString> firstValue(const QList<UrlQueryItem> &items, QStringView name)
{
    for (const UrlQueryItem &item : items) {
        // The search ends at the first match even when it has no value: "a&a=1" yields nothing for
        // "a", although `count` reports 2.
        if (item.name == name)
            return item.value;
    }
    return std::nullopt;
}

qsizetype count(const QList<UrlQueryItem> &items, QStringView name)
{
    return std::count_if(items.cbegin(), items.cend(), [name](const UrlQueryItem &item) { return item.name == name; });
}

} // namespace UrlQueryItems
