#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// A query string read the way the callback and link readers need it: split on "&", each
// item split at its first "=", names and values percent-decoded, "+" kept as it is. Empty
// items are kept (with an empty name), so a strict reader can refuse them.
struct UrlQueryItem
{
    QString name;
    std::optional<QString> value; // nothing for an item without "="

    bool operator==(const UrlQueryItem &) const = default;
};

namespace UrlQueryItems {

// The items of a percent-encoded query; an empty text has no items.
QList<UrlQueryItem> parse(QStringView encodedQuery);

// The value of the first item named `name` (exact comparison), if that item has one.
std::optional<QString> firstValue(const QList<UrlQueryItem> &items, QStringView name);

// How many items are named `name`.
qsizetype count(const QList<UrlQueryItem> &items, QStringView name);

} // namespace UrlQueryItems
