/*
 * Reads, writes, prints and compares a JSON value held as a variant. Reading, encoding and display
 * recurse through arrays, and reading and encoding through objects too, so nesting is handled by
 * the same methods at each depth. The switches rely on kind() being the variant's index: once a
 * kind is matched, the pointer or std::get for that alternative is valid. Equality is looser than
 * identity, since texts and member names are compared in canonical form.
 */
#include "profile/ApplyJSONValue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// -2^63 is exact as a double; 2^63 is the first integral value past the 64-bit range.
constexpr double lowestInteger = -9223372036854775808.0;
constexpr double integerEnd = 9223372036854775808.0;

QString numberText(double value)
{
    // The range is tested before the cast, because converting a double outside it to qint64 is
    // undefined. So 3.0 prints as "3", while 0.5 and 1e19 take the floating-point form below.
    if (std::trunc(value) == value && value >= lowestInteger && value < integerEnd)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Members under the canonical (NFC) form of their names, so that names written in either
// form of a composed letter match.
QMap<QString, const ApplyJSONValue *> canonicalMembers(const ApplyJSONValue::Object &members)
{
    // The pointers lead into `members`, so the map may be used only while that object lives. Names
    // that become equal once normalized share one entry.
    QMap<QString, const ApplyJSONValue *> out;
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        out.insert(it.key().normalized(QString::NormalizationForm_C), &it.value());
    return out;
}

bool sameObjectMembers(const ApplyJSONValue::Object &a, const ApplyJSONValue::Object &b)
{
    const auto left = canonicalMembers(a);
    const auto right = canonicalMembers(b);
    // The loop below walks only the left side; without this test an extra member on the right
    // would go unnoticed.
    if (left.size() != right.size())
        return false;
    for (auto it = left.cbegin(); it != left.cend(); ++it) {
        const auto other = right.constFind(it.key());
        if (other == right.cend() || !(**it == **other))
            return false;
    }
    return true;
}

} // namespace

std::optional<ApplyJSONValue> ApplyJSONValue::fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return null();
    case QJsonValue::Bool:
        return boolean(value.toBool());
    case QJsonValue::Double:
        return number(value.toDouble());
    case QJsonValue::String:
        return string(value.toString());
    case QJsonValue::Array: {
        Array elements;
        for (const QJsonValue &element : value.toArray()) {
            std::optional<ApplyJSONValue> read = fromJson(element);
            // One unreadable element fails the whole array, and through the recursion whatever
            // encloses it.
            if (!read)
                return std::nullopt;
            elements.append(std::move(*read));
        }
        return array(std::move(elements));
    }
    case QJsonValue::Object: {
        // Member names are answer data: taken as sent, never converted.
        Object members;
        const QJsonObject source = value.toObject();
        for (auto it = source.begin(); it != source.end(); ++it) {
            std::optional<ApplyJSONValue> read = fromJson(it.value());
            if (!read)
                return std::nullopt;
            members.insert(it.key(), std::move(*read));
        }
        return object(std::move(members));
    }
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

QJsonValue ApplyJSONValue::foundationValue() const
{
    switch (kind()) {
    case Kind::String:
        return *stringValue();
    case Kind::Number:
        return *numberValue();
    case Kind::Bool:
        return std::get<bool>(m_value);
    case Kind::Array: {
        QJsonArray out;
        for (const ApplyJSONValue &element : *arrayValue())
            out.append(element.foundationValue());
        return out;
    }
    case Kind::Object: {
        QJsonObject out;
        const Object &members = std::get<Object>(m_value);
        for (auto it = members.cbegin(); it != members.cend(); ++it)
            out.insert(it.key(), it.value().foundationValue());
        return out;
    }
    case Kind::Null:
        // Shares the return after the switch, which gives an explicit JSON null and not an
        // undefined value.
        break;
    }
    return QJsonValue(QJsonValue::Null);
}

QString ApplyJSONValue::displayString() const
{
    switch (kind()) {
    case Kind::String:
        return *stringValue();
    case Kind::Number:
        return numberText(*numberValue());
    case Kind::Bool:
        return std::get<bool>(m_value) ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Array: {
        QStringList parts;
        // Nested arrays run together: [1, [2, 3]] gives "1, 2, 3". A null element still takes its
        // place as an empty piece.
        for (const ApplyJSONValue &element : *arrayValue())
            parts.append(element.displayString());
        return parts.join(QStringLiteral(", "));
    }
    case Kind::Object:
    case Kind::Null:
        break;
    }
    return QString();
}

bool ApplyJSONValue::operator==(const ApplyJSONValue &other) const
{
    // Must come first: the cases below read the payload of `other` by this value's kind.
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::String:
        // An accented letter written as one code point equals the same letter written as base plus
        // combining mark.
        return stringValue()->normalized(QString::NormalizationForm_C)
               == other.stringValue()->normalized(QString::NormalizationForm_C);
    case Kind::Number:
        return *numberValue() == *other.numberValue();
    case Kind::Bool:
        return std::get<bool>(m_value) == std::get<bool>(other.m_value);
    case Kind::Array:
        // The list comparison comes back to this operator for its elements, so order and length
        // both count.
        return *arrayValue() == *other.arrayValue();
    case Kind::Object:
        return sameObjectMembers(std::get<Object>(m_value), std::get<Object>(other.m_value));
    case Kind::Null:
        break;
    }
    return true;
}
