#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>

// The rule by which server records reach their fields: every snake_case key is read as
// camelCase ("refresh_token" reaches `refreshToken`, as does "refreshToken"), and fields
// match the converted keys exactly, so "wants_pm" (becoming "wantsPm") does not reach
// `wantsPM`; where two keys become the same name, the later in the object wins.
//
// Fields are looked up by their wire spellings in the parsed object, without building a
// converted copy; the spellings of each field and the verdict on each key are worked out
// once per thread.
class ServerKeys
{
public:
    // "refresh_token" -> "refreshToken"; "_a_b_" -> "_aB_"; a key without "_" is unchanged.
    static QString camelCase(const QString &key);
    // The object with every top-level key converted.
    static QJsonObject converted(const QJsonObject &object);

    // Whether every key of `object` is reached through `value` (a key such as "Logo_URL"
    // is not: such an object is read from its converted copy).
    static bool directlyReadable(const QJsonObject &object);
    // The value that `field` reaches in a directly readable object; undefined when none.
    static QJsonValue value(const QJsonObject &object, QStringView field);
};
