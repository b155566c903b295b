#include "tracker/TrackerReminder.h"

#include "net/APIResponses.h"
#include "tracker/TrackerJsonFields.h"

std::optional<TrackerReminder> TrackerReminder::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerReminder out;
    out.id = r.required<qint64>(u"id");
    out.title = r.optional<QString>(u"title");
    out.dueAt = r.optional<QString>(u"dueAt");
    out.status = r.required<QString>(u"status");
    out.snoozedUntil = r.optional<QString>(u"snoozedUntil");
    out.createdAt = r.optional<QString>(u"createdAt");
    out.updatedAt = r.optional<QString>(u"updatedAt");
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerReminder::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("status"), status}};
    TrackerJsonFields::put(o, QStringLiteral("title"), title);
    TrackerJsonFields::put(o, QStringLiteral("dueAt"), dueAt);
    TrackerJsonFields::put(o, QStringLiteral("snoozedUntil"), snoozedUntil);
    TrackerJsonFields::put(o, QStringLiteral("createdAt"), createdAt);
    TrackerJsonFields::put(o, QStringLiteral("updatedAt"), updatedAt);
    return o;
}
