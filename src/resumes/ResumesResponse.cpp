/*
 * Reads the library reply, where both fields are required, so a missing list fails and is not
 * taken as empty.
 */
#include "resumes/ResumesResponse.h"

#include "net/APIResponses.h"

std::optional<ResumesResponse> ResumesResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ResumesResponse reply;
    reply.success = r.required<bool>(u"success");
    reply.resumes = r.required<QList<Resume>>(u"resumes");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
