/*
 * Reads and writes the reply listing the people known at a company, with connections and hiring
 * managers as separate nested lists and the paging numbers beside them.
 */
#include "network/ConnectionsResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<ConnectionsResponse> ConnectionsResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // Either list may be absent, which is distinct from being empty. The four numbers are taken as
    // sent: nothing here checks count against the length of a list, or page and perPage against
    // total. They share a type, so their order must follow the header.
    ConnectionsResponse reply{r.required<bool>(u"success"),
                              r.optional<QString>(u"companyName"),
                              r.optional<QList<APIConnection>>(u"connections"),
                              r.optional<QList<APIHiringManager>>(u"hiringManagers"),
                              r.optional<qint64>(u"count"),
                              r.optional<qint64>(u"total"),
                              r.optional<qint64>(u"page"),
                              r.optional<qint64>(u"perPage")};
    // One connection without an id or name is enough to lose the whole reply, hiring managers
    // included.
    return r.ok() ? std::optional(reply) : std::nullopt;
}

QJsonObject ConnectionsResponse::toJson() const
{
    QJsonObject out{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(out, "companyName", companyName);
    WireJson::putIfPresent(out, "connections", connections);
    WireJson::putIfPresent(out, "hiringManagers", hiringManagers);
    WireJson::putIfPresent(out, "count", count);
    WireJson::putIfPresent(out, "total", total);
    WireJson::putIfPresent(out, "page", page);
    WireJson::putIfPresent(out, "perPage", perPage);
    return out;
}
