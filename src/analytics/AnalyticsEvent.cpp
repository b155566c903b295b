/*
 * Builds the JSON object for one event, converting its time to UTC so the sender's zone does not
 * matter.
 */
#include "analytics/AnalyticsEvent.h"

QJsonObject AnalyticsEvent::toJson() const
{
    return QJsonObject{
        {QStringLiteral("event"), name},
        {QStringLiteral("distinct_id"), distinctId},
        {QStringLiteral("properties"), QJsonObject::fromVariantMap(properties)},
        {QStringLiteral("timestamp"), timestamp.toUTC().toString(Qt::ISODateWithMs)},
    };
}
