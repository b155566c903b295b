/*
 * Decodes the scoring reply strictly; an absent run leaves progress empty, so callers must test it
 * even when success is true.
 */
#include "jobs/ResumeScoringProgressResponse.h"

#include "net/APIResponses.h"

std::optional<ResumeScoringProgressResponse> ResumeScoringProgressResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ResumeScoringProgressResponse reply;
    reply.success = r.required<bool>(u"success");
    reply.progress = r.optional<ResumeScoringProgress>(u"progress");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
