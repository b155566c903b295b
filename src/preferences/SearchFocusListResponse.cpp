#include "preferences/SearchFocusListResponse.h"

#include "net/APIResponses.h"

// Strict: one focus that does not decode fails the whole list, so the workspace never
// shows a list with a focus silently missing.
std::optional<SearchFocusListResponse> SearchFocusListResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    SearchFocusListResponse reply;
    reply.success = r.optional<bool>(u"success");
    reply.focuses = r.optional<QList<SearchFocus>>(u"focuses");
    reply.error = r.optional<QString>(u"error");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
