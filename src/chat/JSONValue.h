#pragma once

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

// One JSON value of a shape not known in advance (the content of stored chat messages).
// Read-only once built, compared by value; member names stay exactly as they arrived.
// Every number is held as a double.
class JSONValue
{
public:
    using Object = QMap<QString, JSONValue>;
    using Array = QList<JSONValue>;
    struct Null
    {
        bool operator==(const Null &) const = default;
    };

    JSONValue() : m_value(Null{}) {}
    static JSONValue string(QString text) { return JSONValue(Storage(std::move(text))); }
    static JSONValue number(double value) { return JSONValue(Storage(value)); }
    static JSONValue boolean(bool value) { return JSONValue(Storage(value)); }
    static JSONValue object(Object members) { return JSONValue(Storage(std::move(members))); }
    static JSONValue array(Array elements) { return JSONValue(Storage(std::move(elements))); }
    static JSONValue null() { return JSONValue(); }

    // Any JSON value; nothing for an undefined one.
    static std::optional<JSONValue> fromJson(const QJsonValue &value);
    // The bytes of one JSON value, bare scalars included; nothing when they do not parse.
    static std::optional<JSONValue> parse(const QByteArray &json);

    bool isString() const { return std::holds_alternative<QString>(m_value); }
    bool isNumber() const { return std::holds_alternative<double>(m_value); }
    bool isBool() const { return std::holds_alternative<bool>(m_value); }
    bool isObject() const { return std::holds_alternative<Object>(m_value); }
    bool isArray() const { return std::holds_alternative<Array>(m_value); }
    bool isNull() const { return std::holds_alternative<Null>(m_value); }

    // The member under exactly `key` of a non-empty object.
    std::optional<JSONValue> operator[](const QString &key) const;
    // A string trimmed of white space and line breaks; nothing when that leaves nothing.
    std::optional<QString> stringValue() const;
    std::optional<Array> arrayValue() const;
    std::optional<Object> objectValue() const;
    // A number, or a string read whole as a number; only integral values inside the
    // 64-bit range, never a nearby integer.
    std::optional<qint64> intValue() const;
    std::optional<double> numberValue() const;
    // The trimmed, non-empty strings of an array; nothing when none survives.
    std::optional<QStringList> stringArrayValue() const;
    std::optional<bool> boolValue() const;

    bool operator==(const JSONValue &other) const { return m_value == other.m_value; }

    // The whole text read as a C-locale floating-point number (no white space, nothing
    // left over); nothing when it does not read.
    static std::optional<double> readNumber(const QString &text);

private:
    using Storage = std::variant<QString, double, bool, Object, Array, Null>;
    explicit JSONValue(Storage value) : m_value(std::move(value)) {}

    Storage m_value;
};
