/*
 * Maps the reply to and from JSON, with the drafted message as a nested object under "outreach".
 */
#include "network/OutreachResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<OutreachResponse> OutreachResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    OutreachResponse out{r.required<bool>(u"success"),
                         r.optional<OutreachContent>(u"outreach"),
                         r.optional<QString>(u"error")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject OutreachResponse::toJson() const
{
    // Written even when false, since fromJson requires the key and would refuse an object without
    // it.
    QJsonObject out{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(out, "outreach", outreach);
    WireJson::putIfPresent(out, "error", error);
    return out;
}
