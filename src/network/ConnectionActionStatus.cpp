/*
 * Reads, writes and hashes the state of one contact action, passing its texts through without
 * interpreting them.
 */
#include "network/ConnectionActionStatus.h"

#include "core/FieldHasher.h"
#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<ConnectionActionStatus> ConnectionActionStatus::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // All five fields are optional text, so an object with none of these keys gives a status with
    // nothing set, while a number in any of them fails it. Their shared type also means that the
    // compiler can't notice a line out of the header's order.
    ConnectionActionStatus out{r.optional<QString>(u"status"),
                               r.optional<QString>(u"provider"),
                               r.optional<QString>(u"updatedAt"),
                               r.optional<QString>(u"expiresAt"),
                               r.optional<QString>(u"errorCode")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject ConnectionActionStatus::toJson() const
{
    QJsonObject out;
    WireJson::putIfPresent(out, "status", status);
    WireJson::putIfPresent(out, "provider", provider);
    WireJson::putIfPresent(out, "updatedAt", updatedAt);
    WireJson::putIfPresent(out, "expiresAt", expiresAt);
    WireJson::putIfPresent(out, "errorCode", errorCode);
    return out;
}

size_t qHash(const ConnectionActionStatus &value, size_t seed)
{
    FieldHasher h(seed);
    h << value.status << value.provider << value.updatedAt << value.expiresAt << value.errorCode;
    return h.result();
}
