/*
 * Reads and writes one event log entry. The payload has no fixed shape, so it is fetched as a raw
 * JSON value and handed on to TrackerFlexibleJSON.
 */
#include "tracker/TrackerTimelineEvent.h"

#include "net/APIResponses.h"

std::optional<TrackerTimelineEvent> TrackerTimelineEvent::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerTimelineEvent out;
    out.id = r.required<QString>(u"id");
    out.source = r.optional<QString>(u"source");
    out.eventKind = r.required<QString>(u"eventKind");
    out.fromValue = r.optional<QString>(u"fromValue");
    out.toValue = r.optional<QString>(u"toValue");
    if (const auto payload = r.optional<QJsonValue>(u"payload")) {
        out.payload = TrackerFlexibleJSON::fromJson(*payload);
        // This failure arises outside the reader, so the ok() check at the end cannot stand in for
        // it.
        if (!out.payload)
            return std::nullopt;
    }
    out.createdAt = r.optional<QString>(u"createdAt");
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerTimelineEvent::toJson() const
{
    // The two required members are written unconditionally, the others only when set: an absent
    // source gives no key rather than a null.
    QJsonObject out{{QStringLiteral("id"), id}, {QStringLiteral("eventKind"), eventKind}};
    if (source)
        out.insert(QStringLiteral("source"), *source);
    if (fromValue)
        out.insert(QStringLiteral("fromValue"), *fromValue);
    if (toValue)
        out.insert(QStringLiteral("toValue"), *toValue);
    if (payload)
        out.insert(QStringLiteral("payload"), payload->toJson());
    if (createdAt)
        out.insert(QStringLiteral("createdAt"), *createdAt);
    return out;
}
