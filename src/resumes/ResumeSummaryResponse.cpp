/*
 * Reads the summary reply, handing the nested resume to the reader as a typed field; `success`
 * must be present.
 */
#include "resumes/ResumeSummaryResponse.h"

#include "net/APIResponses.h"

std::optional<ResumeSummaryResponse> ResumeSummaryResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ResumeSummaryResponse reply;
    reply.success = r.required<bool>(u"success");
    reply.resume = r.optional<ResumeSummary>(u"resume");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
