/*
 * Converts a reminder from and to JSON, keeping its times as the text that was received.
 */
#include "tracker/TrackerReminder.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<TrackerReminder> TrackerReminder::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerReminder out;
    out.id = r.required<qint64>(u"id");
    out.title = r.optional<QString>(u"title");
    out.dueAt = r.optional<QString>(u"dueAt");
    // Only the id and the status are required; a reminder without a title or due time is still
    // accepted.
    out.status = r.required<QString>(u"status");
    out.snoozedUntil = r.optional<QString>(u"snoozedUntil");
    out.createdAt = r.optional<QString>(u"createdAt");
    out.updatedAt = r.optional<QString>(u"updatedAt");
    // One failed read rejects the whole reminder, so callers do not get a half-filled one.
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerReminder::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("status"), status}};
    // Optional fields without a value are left out of the object.
    WireJson::putIfPresent(o, QStringLiteral("title"), title);
    WireJson::putIfPresent(o, QStringLiteral("dueAt"), dueAt);
    WireJson::putIfPresent(o, QStringLiteral("snoozedUntil"), snoozedUntil);
    WireJson::putIfPresent(o, QStringLiteral("createdAt"), createdAt);
    WireJson::putIfPresent(o, QStringLiteral("updatedAt"), updatedAt);
    return o;
}
