/*
 * Reads a status reply from JSON, where only the success flag is required.
 */
#include "jobs/JobStatusResponse.h"

#include "net/APIResponses.h"

std::optional<JobStatusResponse> JobStatusResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    JobStatusResponse reply;
    reply.success = r.required<bool>(u"success");
    reply.status = r.optional<QString>(u"status");
    reply.applyStartedAt = r.optional<QString>(u"applyStartedAt");
    reply.appliedConfirmedAt = r.optional<QString>(u"appliedConfirmedAt");
    reply.statusUpdatedAt = r.optional<QString>(u"statusUpdatedAt");
    reply.error = r.optional<QString>(u"error");
    // One check after all the reads covers them together. A reply whose success is false is still
    // returned, along with its error text if present.
    if (!r.ok())
        return std::nullopt;
    return reply;
}
