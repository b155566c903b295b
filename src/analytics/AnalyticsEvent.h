#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// One event as the analytics client queues and posts it.
struct AnalyticsEvent
{
    QString name;
    QString distinctId;
    QVariantMap properties;
    QDateTime timestamp;

    // {"event", "distinct_id", "properties", "timestamp" (UTC, milliseconds)}.
    QJsonObject toJson() const;
};
