#pragma once

#include "core/Json.h"

#include <QJsonObject>
#include <QString>

// How the account and sign-in replies are read: the server's snake_case keys are turned
// into camelCase before matching ("refresh_token" reaches `refreshToken`, as does
// "refreshToken"), and fields are then matched by their exact names, so "wants_pm"
// (becoming "wantsPm") does not reach `wantsPM`.
namespace APIResponses {

// "refresh_token" -> "refreshToken"; "_a_b_" -> "_aB_"; a key without "_" is unchanged.
QString camelCaseKey(const QString &key);
// The object with every top-level key converted (nested objects convert their own keys
// when their record reads them).
QJsonObject camelCaseKeys(const QJsonObject &object);
// A reader that finds each field by its wire spellings, as if over the converted object.
inline Json::ObjectReader reader(const QJsonObject &object)
{
    return Json::ObjectReader(object, Json::KeyStyle::Server);
}

} // namespace APIResponses
