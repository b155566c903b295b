/*
 * Converts the reply for one job, with its reminders and notes, between JSON and a struct.
 */
#include "tracker/TrackerJobDetailResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

// The job is optional here because a reply that reports an error may carry none. A returned value
// does not promise a job: test it before use.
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

// An empty list of notes is still a present member, distinct from an absent one.
QJsonObject TrackerJobDetailResponse::toJson() const
{
    QJsonObject o{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(o, QStringLiteral("job"), job);
    WireJson::putIfPresent(o, QStringLiteral("reminders"), reminders);
    WireJson::putIfPresent(o, QStringLiteral("notes"), notes);
    WireJson::putIfPresent(o, QStringLiteral("error"), error);
    return o;
}
