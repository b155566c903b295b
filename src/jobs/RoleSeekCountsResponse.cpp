/*
 * Decodes the inbox counts reply, nesting RoleSeekCounts; only "success" is required, so a
 * successful decode may still carry no counts.
 */
#include "jobs/RoleSeekCountsResponse.h"

#include "net/APIResponses.h"

std::optional<RoleSeekCountsResponse> RoleSeekCountsResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    RoleSeekCountsResponse reply;
    reply.success = r.required<bool>(u"success");
    reply.counts = r.optional<RoleSeekCounts>(u"counts");
    reply.pipelineMigrationNoticePending = r.optional<bool>(u"pipelineMigrationNoticePending");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
