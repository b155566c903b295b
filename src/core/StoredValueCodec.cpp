/*
 * Converts values to a tagged JSON form and back by two matching recursions. Encoding picks the
 * tag from the value's runtime type and calls itself for list and map members. Decoding carries a
 * depth down through `decodeAt`, which sends containers to their own readers and tries everything
 * else as a scalar. An empty result from a container means nesting went too deep and ends the
 * whole decode, while an empty result from `decodeScalar` only turns that one entry into an opaque
 * value.
 */
#include "core/StoredValueCodec.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

// An entry kept in its stored form because this build cannot read it.
struct UnreadableStoredEntry
{
    // The entry as it stood in the file, tag included, so encoding can return it unchanged.
    QJsonValue raw;
    friend bool operator==(const UnreadableStoredEntry &a, const UnreadableStoredEntry &b) { return a.raw == b.raw; }
};

namespace {

QVariant opaque(const QJsonValue &raw) { return QVariant::fromValue(UnreadableStoredEntry{raw}); }

QJsonObject typed(const char *type, const QJsonValue &v)
{
    return QJsonObject{{QStringLiteral("t"), QLatin1String(type)}, {QStringLiteral("v"), v}};
}

} // namespace

bool StoredValueCodec::isOpaque(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<UnreadableStoredEntry>();
}

QJsonValue StoredValueCodec::encode(const QVariant &value)
{
    // This comes first because the type switch would otherwise send an opaque value to the default
    // branch and lose its stored form.
    if (isOpaque(value))
        return value.value<UnreadableStoredEntry>().raw;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return typed("bool", value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Text keeps all 64 bits.
        return typed("int", QString::number(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return typed("double", value.toDouble());
    case QMetaType::QByteArray:
        return typed("data", QString::fromLatin1(value.toByteArray().toBase64()));
    case QMetaType::QDateTime:
        // The instant survives to the millisecond, but not the time zone: it is read back as UTC.
        // An invalid date becomes an empty text.
        return typed("date", value.toDateTime().toUTC().toString(Qt::ISODateWithMs));
    case QMetaType::QVariantList:
    // A QStringList shares the list form, so after a reload it is a QVariantList of strings.
    case QMetaType::QStringList: {
        QJsonArray items;
        for (const QVariant &item : value.toList())
            items.append(encode(item));
        return typed("list", items);
    }
    case QMetaType::QVariantMap: {
        QJsonObject entries;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            entries.insert(it.key(), encode(it.value()));
        return typed("dict", entries);
    }
    default:
        // Any other type is kept only as its text and is read back as a string.
        return typed("string", value.toString());
    }
}

std::optional<QVariant> StoredValueCodec::decode(const QJsonValue &stored) { return decodeAt(stored, 0); }

std::optional<QVariant> StoredValueCodec::decodeAt(const QJsonValue &stored, int depth)
{
    // The outermost entry has depth 0. A scalar inside 64 nested lists has depth 64 and is read;
    // inside 65 it has depth 65 and the whole decode comes back empty.
    if (depth > maxDepth)
        return std::nullopt;
    // Anything but an object gives an empty object here, hence an empty type, and ends up opaque
    // below.
    const QJsonObject object = stored.toObject();
    const QString type = object.value(QLatin1String("t")).toString();
    const QJsonValue v = object.value(QLatin1String("v"));
    if (type == u"list" && v.isArray())
        return decodeList(v.toArray(), depth);
    if (type == u"dict" && v.isObject())
        return decodeDictionary(v.toObject(), depth);
    if (auto scalar = decodeScalar(type, v))
        return scalar;
    return opaque(stored);
}

std::optional<QVariant> StoredValueCodec::decodeList(const QJsonArray &items, int depth)
{
    QVariantList list;
    list.reserve(items.size());
    for (const QJsonValue &item : items) {
        // An unreadable item arrives as an opaque value and stays in its place in the list; only
        // excess depth makes this empty.
        auto value = decodeAt(item, depth + 1);
        if (!value)
            return std::nullopt;
        list.append(std::move(*value));
    }
    return list;
}

std::optional<QVariant> StoredValueCodec::decodeDictionary(const QJsonObject &entries, int depth)
{
    QVariantMap map;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        auto value = decodeAt(it.value(), depth + 1);
        if (!value)
            return std::nullopt;
        map.insert(it.key(), std::move(*value));
    }
    return map;
}

// Empty for an unknown type or a value that does not fit its type.
std::optional<QVariant> StoredValueCodec::decodeScalar(const QString &type, const QJsonValue &v)
{
    if (type == u"bool" && v.isBool())
        return v.toBool();
    if (type == u"string" && v.isString())
        return v.toString();
    if (type == u"double" && v.isDouble())
        return v.toDouble();
    if (type == u"int" && v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        // Text that is not a whole number within 64 signed bits, such as "1.5", is refused and so
        // kept opaque.
        return ok ? std::optional<QVariant>(n) : std::nullopt;
    }
    if (type == u"data" && v.isString()) {
        // Without the abort option, illegal characters would be skipped and damaged data would
        // pass as valid.
        auto decoded = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? std::optional<QVariant>(*decoded) : std::nullopt;
    }
    if (type == u"date" && v.isString()) {
        // An empty text is how an unset date was always written.
        const QDateTime when = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        return when.isValid() || v.toString().isEmpty() ? std::optional<QVariant>(when) : std::nullopt;
    }
    return std::nullopt;
}
