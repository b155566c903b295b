/*
 * Reads the upload reply, in which only `success` is required.
 */
#include "resumes/ResumeUploadResponse.h"

#include "net/APIResponses.h"

std::optional<ResumeUploadResponse> ResumeUploadResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ResumeUploadResponse reply;
    reply.success = r.required<bool>(u"success");
    reply.keywordsCount = r.optional<qint64>(u"keywordsCount");
    reply.error = r.optional<QString>(u"error");
    reply.resume = r.optional<Resume>(u"resume");
    // `success` being false is not a read failure: the reply is still returned, with its `error`
    // text if one came.
    if (!r.ok())
        return std::nullopt;
    return reply;
}
