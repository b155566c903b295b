/*
 * Reads values out of loosely typed maps by checking the stored type before converting. QVariant's
 * own conversions would turn a text such as "12" into a number, so the type check is what keeps a
 * wrong type from passing as a value.
 */
#include "core/PayloadValues.h"

#include <cmath>
#include <limits>

namespace PayloadValues {

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isFiniteNumber(const QVariant &value)
{
    return isNumber(value) && std::isfinite(value.toDouble());
}

std::optional<qint64> integer(const QVariantMap &payload, const QString &key)
{
    const auto it = payload.constFind(key);
    if (it == payload.constEnd())
        return std::nullopt;
    // Doubles and booleans fall to the default: 3.0 reads as none, not as 3.
    switch (it->typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return it->toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong: {
        const qulonglong value = it->toULongLong();
        // A value above 9223372036854775807 does not fit the signed result; the cast would turn
        // 2^63 into a negative number.
        if (value > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value);
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> boolean(const QVariantMap &payload, const QString &key)
{
    const auto it = payload.constFind(key);
    if (it == payload.constEnd() || it->typeId() != QMetaType::Bool)
        return std::nullopt;
    return it->toBool();
}

std::optional<QString> text(const QVariantMap &payload, const QString &key)
{
    const auto it = payload.constFind(key);
    if (it == payload.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

} // namespace PayloadValues
