#include "preferences/SearchFocusListResponse.h"

#include "net/APIResponses.h"

std::optional<SearchFocusListResponse> SearchFocusListResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    SearchFocusListResponse reply;
    reply.success = r.lenient<bool>(u"success");
    reply.focuses = r.has(u"focuses") ? std::optional(r.lenientList<SearchFocus>(u"focuses")) : std::nullopt;
    reply.error = r.lenient<QString>(u"error");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
