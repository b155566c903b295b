#include "tracker/TrackerJobDetailResponse.h"

#include "net/APIResponses.h"
#include "tracker/TrackerJsonFields.h"

std::optional<TrackerJobDetailResponse> TrackerJobDetailResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerJobDetailResponse out;
    out.success = r.required<bool>(u"success");
    out.job = r.optional<TrackerJob>(u"job");
    out.reminders = r.optional<QList<TrackerReminder>>(u"reminders");
    out.notes = r.optional<QList<TrackerNote>>(u"notes");
    out.error = r.optional<QString>(u"error");
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerJobDetailResponse::toJson() const
{
    QJsonObject o{{QStringLiteral("success"), success}};
    TrackerJsonFields::put(o, QStringLiteral("job"), job);
    TrackerJsonFields::put(o, QStringLiteral("reminders"), reminders);
    TrackerJsonFields::put(o, QStringLiteral("notes"), notes);
    TrackerJsonFields::put(o, QStringLiteral("error"), error);
    return o;
}
