/*
 * Decodes a company-distribution reply. The success flag is required, the other three fields are
 * read leniently, and the reader's verdict is asked after all four reads.
 */
#include "jobs/JobDistributionResponse.h"

#include "net/APIResponses.h"

std::optional<JobDistributionResponse> JobDistributionResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    JobDistributionResponse reply;
    reply.success = r.required<bool>(u"success");
    reply.distribution = r.lenient<QJsonArray>(u"distribution");
    reply.total = r.lenient<qint64>(u"total");
    reply.servedFromCache = r.lenient<bool>(u"servedFromCache");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
