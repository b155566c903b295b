/*
 * Moves the four optional texts of a drafted message between JSON and the struct.
 */
#include "network/OutreachContent.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<OutreachContent> OutreachContent::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // These reads fill the struct by position, so they must keep its member order; all four are
    // optional strings, and a swap would still compile.
    OutreachContent out{r.optional<QString>(u"subject"),
                        r.optional<QString>(u"body"),
                        r.optional<QString>(u"template"),
                        r.optional<QString>(u"channel")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject OutreachContent::toJson() const
{
    QJsonObject out;
    WireJson::putIfPresent(out, "subject", subject);
    WireJson::putIfPresent(out, "body", body);
    // "template" is a reserved word in C++, hence the member's different name.
    WireJson::putIfPresent(out, "template", templateName);
    WireJson::putIfPresent(out, "channel", channel);
    return out;
}
