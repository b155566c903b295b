/*
 * Decodes a job-detail reply; the reader gathers failures, so its verdict is asked once, after
 * both fields are read.
 */
#include "jobs/JobDetailResponse.h"

#include "net/APIResponses.h"

std::optional<JobDetailResponse> JobDetailResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    JobDetailResponse reply;
    reply.success = r.required<bool>(u"success");
    reply.job = r.optional<APIJobDetail>(u"job");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
