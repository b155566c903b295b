#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// Typed reads of notification payloads: a missing key or a value of another type reads
// as none. An integer is any integral value (a text of digits is not one).
namespace PayloadValues {

// A value of a numeric type (a text of digits is not one); the finite variant also
// refuses NaN and the infinities.
bool isNumber(const QVariant &value);
bool isFiniteNumber(const QVariant &value);

std::optional<qint64> integer(const QVariantMap &payload, const QString &key);
std::optional<bool> boolean(const QVariantMap &payload, const QString &key);
std::optional<QString> text(const QVariantMap &payload, const QString &key);

} // namespace PayloadValues
