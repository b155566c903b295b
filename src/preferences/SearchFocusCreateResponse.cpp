/*
 * Decodes the create reply strictly: an absent field stays empty, but one that is present and
 * mistyped makes the whole reply nullopt.
 */
#include "preferences/SearchFocusCreateResponse.h"

#include "net/APIResponses.h"

std::optional<SearchFocusCreateResponse> SearchFocusCreateResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    SearchFocusCreateResponse reply;
    reply.success = r.optional<bool>(u"success");
    reply.focus = r.optional<SearchFocus>(u"focus");
    reply.error = r.optional<QString>(u"error");
    reply.message = r.optional<QString>(u"message");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
