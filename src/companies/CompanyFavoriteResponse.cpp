/*
 * A reply without a readable success flag is rejected whole, since the outcome of the write would
 * be unknown.
 */
#include "companies/CompanyFavoriteResponse.h"

#include "net/APIResponses.h"

std::optional<CompanyFavoriteResponse> CompanyFavoriteResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    CompanyFavoriteResponse reply;
    reply.success = r.required<bool>(u"success");
    reply.isFavorite = r.optional<bool>(u"isFavorite");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
