/*
 * Forwards both key conversions to ServerKeys, which holds the actual spelling rules.
 */
#include "net/APIResponses.h"

namespace APIResponses {

QString camelCaseKey(const QString &key) { return ServerKeys::camelCase(key); }

QJsonObject camelCaseKeys(const QJsonObject &object) { return ServerKeys::converted(object); }

} // namespace APIResponses
