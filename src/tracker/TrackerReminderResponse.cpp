/*
 * Converts the reply to a reminder request from and to JSON, with a required success flag and an
 * optional reminder and error text.
 */
#include "tracker/TrackerReminderResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<TrackerReminderResponse> TrackerReminderResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerReminderResponse out;
    out.success = r.required<bool>(u"success");
    out.reminder = r.optional<TrackerReminder>(u"reminder");
    out.error = r.optional<QString>(u"error");
    // A reply with success false still parses; nothing is returned only when reading the fields
    // failed.
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerReminderResponse::toJson() const
{
    QJsonObject o{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(o, QStringLiteral("reminder"), reminder);
    WireJson::putIfPresent(o, QStringLiteral("error"), error);
    return o;
}
