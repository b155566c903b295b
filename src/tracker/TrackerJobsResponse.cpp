/*
 * Converts one page of tracked jobs between JSON and a struct.
 */
#include "tracker/TrackerJobsResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

// Only success is required. Jobs, total and hasMore may each be absent in a returned value, so
// callers choose what absence means; an absent hasMore is not the same as false.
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

// Uses the keys that fromJson() reads, so the two change together.
QJsonObject TrackerJobsResponse::toJson() const
{
    QJsonObject o{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(o, QStringLiteral("jobs"), jobs);
    WireJson::putIfPresent(o, QStringLiteral("total"), total);
    WireJson::putIfPresent(o, QStringLiteral("hasMore"), hasMore);
    WireJson::putIfPresent(o, QStringLiteral("error"), error);
    return o;
}
