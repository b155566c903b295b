#include "preferences/SearchFocusJobsResponse.h"

#include "net/APIResponses.h"

std::optional<SearchFocusJobsResponse> SearchFocusJobsResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    SearchFocusJobsResponse reply;
    reply.success = r.lenient<bool>(u"success");
    reply.jobs = r.has(u"jobs") ? std::optional(r.lenientList<APIJobPosting>(u"jobs")) : std::nullopt;
    reply.total = r.lenient<qint64>(u"total");
    reply.totalIsLowerBound = r.lenient<bool>(u"totalIsLowerBound");
    reply.hasMore = r.lenient<bool>(u"hasMore");
    reply.pagination = r.lenient<QJsonObject>(u"pagination");
    reply.error = r.lenient<QString>(u"error");
    reply.message = r.lenient<QString>(u"message");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
