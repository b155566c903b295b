#include "tracker/TrackerFocusReminder.h"

#include "net/APIResponses.h"
#include "tracker/TrackerJsonFields.h"

std::optional<TrackerFocusReminder> TrackerFocusReminder::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerFocusReminder out;
    out.id = r.required<qint64>(u"id");
    out.title = r.optional<QString>(u"title");
    out.dueAt = r.optional<QString>(u"dueAt");
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerFocusReminder::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}};
    TrackerJsonFields::put(o, QStringLiteral("title"), title);
    TrackerJsonFields::put(o, QStringLiteral("dueAt"), dueAt);
    return o;
}
