/*
 * Converts the reminder inside a focus item from and to JSON; only its id is required.
 */
#include "tracker/TrackerFocusReminder.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<TrackerFocusReminder> TrackerFocusReminder::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerFocusReminder out;
    out.id = r.required<qint64>(u"id");
    out.title = r.optional<QString>(u"title");
    // Kept as text and not parsed, so a malformed date does not reject the reminder here.
    out.dueAt = r.optional<QString>(u"dueAt");
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerFocusReminder::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}};
    WireJson::putIfPresent(o, QStringLiteral("title"), title);
    WireJson::putIfPresent(o, QStringLiteral("dueAt"), dueAt);
    return o;
}
