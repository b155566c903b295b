#pragma once

#include "tracker/TrackerFlexibleJSON.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One entry of a tracked job's event log. Strict: a missing id or kind, or a member of the
// wrong type, fails the event and with it the whole timeline reply.
struct TrackerTimelineEvent
{
    QString id;
    std::optional<QString> source;
    QString eventKind;
    std::optional<QString> fromValue;
    std::optional<QString> toValue;
    std::optional<TrackerFlexibleJSON> payload; // an explicit null is no payload
    std::optional<QString> createdAt; // ISO-8601 text, unparsed

    static std::optional<TrackerTimelineEvent> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
