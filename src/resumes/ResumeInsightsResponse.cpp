/*
 * Decodes the two fields through one reader, and gives no reply at all if that reader reports a
 * problem.
 */
#include "resumes/ResumeInsightsResponse.h"

#include "net/APIResponses.h"

std::optional<ResumeInsightsResponse> ResumeInsightsResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ResumeInsightsResponse reply;
    reply.success = r.required<bool>(u"success");
    reply.insights = r.optional<ResumeInsights>(u"insights");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
