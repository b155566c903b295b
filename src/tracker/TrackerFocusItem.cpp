/*
 * Reads and writes one entry of the focus queue, with its job and optional reminder as nested
 * objects, and derives a text id from its fields.
 */
#include "tracker/TrackerFocusItem.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

QString TrackerFocusItem::id() const
{
    // Neither priority nor reason is part of the id, so it stays the same when only those change.
    // Job 42 of type "reminder_due", with no reminder and no timestamp, gives
    // "reminder_due-42--1-none".
    return type + u'-' + QString::number(job.id) + u'-' + QString::number(reminder ? reminder->id : qint64(-1)) + u'-'
        + timestamp.value_or(QStringLiteral("none"));
}

std::optional<TrackerFocusItem> TrackerFocusItem::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerFocusItem out;
    out.type = r.required<QString>(u"type");
    out.priority = r.required<qint64>(u"priority");
    out.reason = r.required<QString>(u"reason");
    out.timestamp = r.optional<QString>(u"timestamp");
    out.job = r.required<TrackerFocusJob>(u"job");
    out.reminder = r.optional<TrackerFocusReminder>(u"reminder");
    // Checked once, after the last read, so that it covers all the fields; a half-filled item is
    // not returned.
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerFocusItem::toJson() const
{
    QJsonObject o{{QStringLiteral("type"), type},
                  {QStringLiteral("priority"), priority},
                  {QStringLiteral("reason"), reason},
                  {QStringLiteral("job"), job.toJson()}};
    WireJson::putIfPresent(o, QStringLiteral("timestamp"), timestamp);
    WireJson::putIfPresent(o, QStringLiteral("reminder"), reminder);
    return o;
}
