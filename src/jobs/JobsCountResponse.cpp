/*
 * Decodes a folder count strictly: "success" must be there, while a reply without "total" still
 * decodes and leaves total empty.
 */
#include "jobs/JobsCountResponse.h"

#include "net/APIResponses.h"

std::optional<JobsCountResponse> JobsCountResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    JobsCountResponse count;
    count.success = r.required<bool>(u"success");
    count.total = r.optional<qint64>(u"total");
    count.refreshing = r.optional<bool>(u"refreshing");
    if (!r.ok())
        return std::nullopt;
    return count;
}
