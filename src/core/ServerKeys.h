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
// Records reach their fields through a ServerKeyIndex, which applies this rule without
// building a converted copy of the object.
class ServerKeys
{
public:
    // "refresh_token" -> "refreshToken"; "_a_b_" -> "_aB_"; a key without "_" is unchanged.
    static QString camelCase(const QString &key);
    // The object with every top-level key converted.
    static QJsonObject converted(const QJsonObject &object);
};
