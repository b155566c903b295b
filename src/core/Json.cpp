/*
 * Turns reply bytes into JSON values, JSON values into C++ types, and objects back into bytes. A
 * body enters through parse; decode passes the value to decodeValue, which ends in a fromValue
 * specialization for whatever is neither record nor list. These give nothing on a type mismatch
 * instead of converting, and ObjectReader relies on that to fail a field. ObjectWriter and the
 * reader's default style both spell keys with snakeCase, so a change there alters what is sent and
 * what is found.
 */
#include "core/Json.h"

#include <algorithm>
#include <QJsonDocument>
#include <QJsonParseError>

namespace Json {

QJsonValue member(const QJsonObject &object, const QString &camelCase)
{
    // Tests presence, not content: a camelCase key holding null still wins over a filled
    // snake_case one. With neither there, the result is undefined.
    if (object.contains(camelCase))
        return object.value(camelCase);
    return object.value(snakeCase(camelCase));
}

QString snakeCase(QStringView camelCase)
{
    QString out;
    out.reserve(camelCase.size() + 4);
    for (qsizetype i = 0; i < camelCase.size(); ++i) {
        const QChar c = camelCase[i];
        if (c.isUpper()) {
            // A boundary before an upper-case letter that follows a lower-case one, or that
            // starts a word after an acronym ("URLPath" -> "url_path").
            const bool afterLower = i > 0 && !camelCase[i - 1].isUpper() && camelCase[i - 1] != u'_';
            // In "logoURL" only the U gets an underscore: R and L follow capitals and no
            // lower-case letter comes next, giving "logo_url".
            const bool acronymEnd = i > 0 && camelCase[i - 1].isUpper() && i + 1 < camelCase.size()
                && camelCase[i + 1].isLower();
            if (afterLower || acronymEnd)
                out.append(u'_');
            out.append(c.toLower());
        } else {
            out.append(c);
        }
    }
    return out;
}

template<> std::optional<bool> fromValue<bool>(const QJsonValue &value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

template<> std::optional<qint64> fromValue<qint64>(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // JSON has one number type, so 3.0 passes and 3.5 doesn't. The limit lies just under 2^63
    // (about 9.223e18), which keeps the cast below from overflowing.
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.2e18)
        return std::nullopt;
    // toInteger keeps full 64-bit precision where the document held an integer.
    return value.toInteger(qint64(d));
}

template<> std::optional<int> fromValue<int>(const QJsonValue &value)
{
    // Goes through 64 bits so that 3000000000 gives nothing instead of wrapping.
    const auto wide = fromValue<qint64>(value);
    if (!wide || *wide < std::numeric_limits<int>::min() || *wide > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*wide);
}

template<> std::optional<double> fromValue<double>(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

template<> std::optional<QString> fromValue<QString>(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

template<> std::optional<QDateTime> fromValue<QDateTime>(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return DateParsing::parseTimestamp(value.toString());
}

template<> std::optional<QUrl> fromValue<QUrl>(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    // Valid means well formed, not absolute: "jobs/5" passes.
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

template<> std::optional<QJsonObject> fromValue<QJsonObject>(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

template<> std::optional<QJsonArray> fromValue<QJsonArray>(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    return value.toArray();
}

template<> std::optional<QJsonValue> fromValue<QJsonValue>(const QJsonValue &value)
{
    // Null is a value here; only a missing member gives nothing.
    if (value.isUndefined())
        return std::nullopt;
    return value;
}

namespace {

bool opensContainer(const QByteArray &body)
{
    for (const char c : body) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return c == '{' || c == '[';
    }
    return false;
}

QJsonValue parsedContainer(const QByteArray &body, bool *ok)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    *ok = parseError.error == QJsonParseError::NoError;
    // After a failed parse this falls through to an empty array, so the caller must look at ok
    // first.
    if (document.isObject())
        return document.object();
    return document.array();
}

// QJsonDocument takes only objects and arrays at the top: a bare value ("true", "3") is
// parsed as the one element of an array.
QJsonValue parsedBareValue(const QByteArray &body, bool *ok)
{
    QJsonParseError parseError;
    // The size check turns away an empty body (no element) and "1,2" (two elements), which the
    // brackets would otherwise make valid.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray("[") + body + QByteArray("]"), &parseError);
    *ok = parseError.error == QJsonParseError::NoError && document.array().size() == 1;
    return *ok ? document.array().first() : QJsonValue();
}

} // namespace

// Writes the error only on failure, and decode judges by that text: the null returned then looks
// the same as a body of "null".
QJsonValue parse(const QByteArray &body, QString *error)
{
    // Objects and arrays are parsed as they are: a page of records is not copied first.
    bool ok = false;
    const QJsonValue value = opensContainer(body) ? parsedContainer(body, &ok) : parsedBareValue(body, &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("The data couldn't be read because it isn't in the correct format.");
        return {};
    }
    return value;
}

// Qualified because a plain body would name this member.
QByteArray ObjectWriter::body() const { return Json::body(m_object); }

QByteArray body(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonArray sortedArray(QStringList values)
{
    // Sorts its own copy by character code, "B" before "a"; duplicates stay.
    std::sort(values.begin(), values.end());
    return QJsonArray::fromStringList(values);
}

} // namespace Json
