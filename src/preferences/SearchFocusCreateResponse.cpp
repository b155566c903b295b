#include "preferences/SearchFocusCreateResponse.h"

#include "net/APIResponses.h"

std::optional<SearchFocusCreateResponse> SearchFocusCreateResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    SearchFocusCreateResponse reply;
    reply.success = r.lenient<bool>(u"success");
    reply.focus = r.lenient<SearchFocus>(u"focus");
    reply.error = r.lenient<QString>(u"error");
    reply.message = r.lenient<QString>(u"message");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
