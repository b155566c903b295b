/*
 * Converts Qt's JSON values into a tree of JSONValue and reads that tree through forgiving
 * accessors. parse() passes the text to Json::parse() and the outcome to fromJson(), which calls
 * itself for nested arrays and objects. An accessor returns an empty optional when the value is of
 * the wrong kind, so callers can try lookups without checking first. intValue() builds on
 * numberValue(), and stringArrayValue() on stringValue(), so they share the same rules for text.
 */
#include "chat/JSONValue.h"

#include "core/CLocaleNumber.h"
#include "core/Json.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

std::optional<JSONValue> JSONValue::fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return null();
    case QJsonValue::Bool:
        return boolean(value.toBool());
    case QJsonValue::Double:
        // Numbers are held as doubles, so whole numbers beyond 2^53 may be rounded:
        // 9007199254740993 becomes 9007199254740992.
        return number(value.toDouble());
    case QJsonValue::String:
        return string(value.toString());
    case QJsonValue::Array: {
        Array elements;
        const QJsonArray array = value.toArray();
        elements.reserve(array.size());
        for (const QJsonValue &element : array) {
            // One element that cannot be converted fails the whole tree, so a partly filled array
            // or object is never returned.
            auto decoded = fromJson(element);
            if (!decoded)
                return std::nullopt;
            elements.append(std::move(*decoded));
        }
        return JSONValue::array(std::move(elements));
    }
    case QJsonValue::Object: {
        Object members;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            auto decoded = fromJson(it.value());
            if (!decoded)
                return std::nullopt;
            members.insert(it.key(), std::move(*decoded));
        }
        return JSONValue::object(std::move(members));
    }
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

std::optional<JSONValue> JSONValue::parse(const QByteArray &json)
{
    QString error;
    const QJsonValue value = Json::parse(json, &error);
    if (!error.isEmpty())
        return std::nullopt;
    return fromJson(value);
}

// A key whose value is JSON null is present and returns a null JSONValue; only a missing key, or a
// value that is not an object, returns nothing.
std::optional<JSONValue> JSONValue::operator[](const QString &key) const
{
    const auto *members = std::get_if<Object>(&m_value);
    if (!members)
        return std::nullopt;
    const auto it = members->constFind(key);
    if (it == members->constEnd())
        return std::nullopt;
    return *it;
}

// Blank text counts as no value, so this can be empty even when the value is a string.
std::optional<QString> JSONValue::stringValue() const
{
    const auto *text = std::get_if<QString>(&m_value);
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<JSONValue::Array> JSONValue::arrayValue() const
{
    if (const auto *elements = std::get_if<Array>(&m_value))
        return *elements;
    return std::nullopt;
}

std::optional<JSONValue::Object> JSONValue::objectValue() const
{
    if (const auto *members = std::get_if<Object>(&m_value))
        return *members;
    return std::nullopt;
}

std::optional<double> JSONValue::readNumber(const QString &text)
{
    return CLocaleNumber::read(text);
}

std::optional<double> JSONValue::numberValue() const
{
    if (const auto *value = std::get_if<double>(&m_value))
        return *value;
    // Text is passed on as stored, without the trimming that stringValue() does.
    if (const auto *text = std::get_if<QString>(&m_value))
        return readNumber(*text);
    return std::nullopt;
}

std::optional<qint64> JSONValue::intValue() const
{
    const std::optional<double> value = numberValue();
    // Infinity equals its own truncation, so it needs the separate finite test. 12.0 passes, 12.5
    // does not.
    if (!value || !std::isfinite(*value) || std::trunc(*value) != *value)
        return std::nullopt;
    // -2^63 is exact as a double; 2^63 is the first value out of range.
    if (*value < -9223372036854775808.0 || *value >= 9223372036854775808.0)
        return std::nullopt;
    // The range test has to come first, because converting a double that does not fit is undefined
    // behaviour.
    return qint64(*value);
}

// Elements without usable text are dropped: ["a", " ", 3] gives just "a". If none are left the
// result is empty, so callers never see an empty list.
std::optional<QStringList> JSONValue::stringArrayValue() const
{
    const auto *elements = std::get_if<Array>(&m_value);
    if (!elements)
        return std::nullopt;
    QStringList out;
    for (const JSONValue &element : *elements) {
        if (auto text = element.stringValue())
            out.append(*text);
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

// Nothing is converted here: the number 1 and the text "true" give no value.
std::optional<bool> JSONValue::boolValue() const
{
    if (const auto *value = std::get_if<bool>(&m_value))
        return *value;
    return std::nullopt;
}
