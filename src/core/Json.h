#pragma once

#include "core/DateParsing.h"
#include "core/Result.h"
#include "core/ServerKeyIndex.h"
#include "core/ServerKeys.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

// Decoding and encoding of wire records. Records map the server's snake_case keys onto
// camelCase fields; a record type provides `static std::optional<T> fromJson(const QJsonObject &)`
// and reads its fields through an ObjectReader.
namespace Json {

// "requestId" -> "request_id"; "logoURL" -> "logo_url".
QString snakeCase(QStringView camelCase);

// The member under its camelCase name, else under its snake_case spelling.
QJsonValue member(const QJsonObject &object, const QString &camelCase);

// The strings as an array in sorted order, so equal sets always encode alike.
QJsonArray sortedArray(QStringList values);

struct DecodeError
{
    QString message;
};

template<typename T>
concept Record = requires(const QJsonObject &o) {
    { T::fromJson(o) } -> std::same_as<std::optional<T>>;
};

// One value of a known type; strict about the JSON type (a number is no Boolean, "5" is
// no number).
template<typename T>
std::optional<T> fromValue(const QJsonValue &value);

template<> std::optional<bool> fromValue<bool>(const QJsonValue &value);
template<> std::optional<int> fromValue<int>(const QJsonValue &value);
template<> std::optional<qint64> fromValue<qint64>(const QJsonValue &value);
template<> std::optional<double> fromValue<double>(const QJsonValue &value);
template<> std::optional<QString> fromValue<QString>(const QJsonValue &value);
template<> std::optional<QDateTime> fromValue<QDateTime>(const QJsonValue &value);
template<> std::optional<QUrl> fromValue<QUrl>(const QJsonValue &value);
template<> std::optional<QJsonObject> fromValue<QJsonObject>(const QJsonValue &value);
template<> std::optional<QJsonArray> fromValue<QJsonArray>(const QJsonValue &value);
template<> std::optional<QJsonValue> fromValue<QJsonValue>(const QJsonValue &value);

namespace detail {
template<typename T>
struct IsList : std::false_type {};
template<typename T>
struct IsList<QList<T>> : std::true_type { using Element = T; };
} // namespace detail

// Records and strict lists (every element must decode) go through this overload set.
template<typename T>
std::optional<T> decodeValue(const QJsonValue &value)
{
    if constexpr (Record<T>) {
        if (!value.isObject())
            return std::nullopt;
        return T::fromJson(value.toObject());
    } else if constexpr (detail::IsList<T>::value) {
        using E = typename detail::IsList<T>::Element;
        if (!value.isArray())
            return std::nullopt;
        const QJsonArray array = value.toArray();
        T out;
        out.reserve(array.size());
        for (const QJsonValue &element : array) {
            auto decoded = decodeValue<E>(element);
            if (!decoded)
                return std::nullopt;
            out.append(std::move(*decoded));
        }
        return out;
    } else {
        return fromValue<T>(value);
    }
}

// Decodes element by element and drops the ones that do not decode.
template<typename T>
QList<T> decodeLenientList(const QJsonArray &array)
{
    QList<T> out;
    out.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (auto decoded = decodeValue<T>(element))
            out.append(std::move(*decoded));
    }
    return out;
}

// SnakeCase: the field "logoUrl" is the key "logo_url". Exact: the field is the key.
// Server: the server records' rule (see ServerKeys).
enum class KeyStyle { SnakeCase, Exact, Server };

// Reads the fields of one object. A required field that is missing, null or of the wrong
// type, or an optional field present with the wrong type, fails the record; `ok()` tells,
// and `failure()` names the first key that failed.
class ObjectReader
{
public:
    explicit ObjectReader(const QJsonObject &object, KeyStyle style = KeyStyle::SnakeCase)
        : m_object(object)
        , m_style(style)
        , m_serverIndex(style == KeyStyle::Server ? ServerKeyIndex(object) : ServerKeyIndex())
    {
    }

    template<typename T>
    T required(QStringView field)
    {
        if (auto decoded = decodeValue<T>(lookUp(field)))
            return std::move(*decoded);
        fail(field);
        return T{};
    }

    // Missing or null gives nothing; a value of the wrong type fails the record.
    template<typename T>
    std::optional<T> optional(QStringView field)
    {
        const QJsonValue value = lookUp(field);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        auto decoded = decodeValue<T>(value);
        if (!decoded)
            fail(field);
        return decoded;
    }

    // Like optional, but a value of the wrong type also gives nothing.
    template<typename T>
    std::optional<T> lenient(QStringView field)
    {
        return decodeValue<T>(lookUp(field));
    }

    // A list decoded element by element; missing, null or not a list gives an empty list.
    template<typename T>
    QList<T> lenientList(QStringView field)
    {
        return decodeLenientList<T>(lookUp(field).toArray());
    }

    bool has(QStringView field) const
    {
        const QJsonValue value = lookUp(field);
        return !value.isUndefined() && !value.isNull();
    }

    bool ok() const { return m_failure.isEmpty(); }
    const QString &failure() const { return m_failure; }
    // The object as its fields see it (for the Server style, with converted keys).
    QJsonObject object() const
    {
        return m_style == KeyStyle::Server ? ServerKeys::converted(m_object) : m_object;
    }

private:
    QJsonValue lookUp(QStringView field) const
    {
        switch (m_style) {
        case KeyStyle::SnakeCase:
            return m_object.value(snakeCase(field));
        case KeyStyle::Server:
            return m_serverIndex.value(field);
        case KeyStyle::Exact:
            break;
        }
        return m_object.value(field);
    }
    void fail(QStringView field)
    {
        if (m_failure.isEmpty())
            m_failure = m_style == KeyStyle::SnakeCase ? snakeCase(field) : field.toString();
    }

    QJsonObject m_object;
    KeyStyle m_style;
    ServerKeyIndex m_serverIndex; // the Server style's fields, found without searching the object
    QString m_failure;
};

// Parses a reply body and decodes it as `T`.
template<typename T>
Result<T, DecodeError> decode(const QByteArray &body);

QJsonValue parse(const QByteArray &body, QString *error);

template<typename T>
Result<T, DecodeError> decode(const QByteArray &body)
{
    QString error;
    const QJsonValue value = parse(body, &error);
    if (!error.isEmpty())
        return DecodeError{error};
    if (auto decoded = decodeValue<T>(value))
        return std::move(*decoded);
    return DecodeError{QStringLiteral("The data couldn't be read because it isn't in the correct format.")};
}

// Builds a request body with snake_case keys from camelCase field names.
class ObjectWriter
{
public:
    ObjectWriter &set(QStringView field, const QJsonValue &value)
    {
        m_object.insert(snakeCase(field), value);
        return *this;
    }
    ObjectWriter &set(QStringView field, const QDateTime &instant)
    {
        return set(field, DateParsing::formatTimestamp(instant));
    }
    template<typename T>
    ObjectWriter &setIfPresent(QStringView field, const std::optional<T> &value)
    {
        if (value)
            set(field, *value);
        return *this;
    }
    QJsonObject object() const { return m_object; }
    QByteArray body() const;

private:
    QJsonObject m_object;
};

// A compact JSON body.
QByteArray body(const QJsonObject &object);

} // namespace Json
