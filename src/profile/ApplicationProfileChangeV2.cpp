/*
 * Writes one changed answer as JSON; a value still held under a state such as "unknown" is left
 * out, as is a scope value under "global".
 */
#include "profile/ApplicationProfileChangeV2.h"

QJsonObject ApplicationProfileChangeV2::foundationValue() const
{
    QJsonObject out{{QStringLiteral("key"), key}, {QStringLiteral("state"), state}, {QStringLiteral("scope"), scope}};
    if (state == u"answered")
        out.insert(QStringLiteral("value"), value ? value->foundationValue() : QJsonValue(QJsonValue::Null));
    if (scope != u"global")
        out.insert(QStringLiteral("scopeValue"), scopeValue.value_or(QString()));
    return out;
}
