#include "tracker/TrackerJobsResponse.h"

#include "net/APIResponses.h"
#include "tracker/TrackerJsonFields.h"

std::optional<TrackerJobsResponse> TrackerJobsResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerJobsResponse out;
    out.success = r.required<bool>(u"success");
    out.jobs = r.optional<QList<TrackerJob>>(u"jobs");
    out.total = r.optional<qint64>(u"total");
    out.hasMore = r.optional<bool>(u"hasMore");
    out.error = r.optional<QString>(u"error");
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerJobsResponse::toJson() const
{
    QJsonObject o{{QStringLiteral("success"), success}};
    TrackerJsonFields::put(o, QStringLiteral("jobs"), jobs);
    TrackerJsonFields::put(o, QStringLiteral("total"), total);
    TrackerJsonFields::put(o, QStringLiteral("hasMore"), hasMore);
    TrackerJsonFields::put(o, QStringLiteral("error"), error);
    return o;
}
