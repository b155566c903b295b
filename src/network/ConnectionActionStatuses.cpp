/*
 * Groups the statuses of the four contact actions under one JSON object, each entry being a nested
 * object of its own.
 */
#include "network/ConnectionActionStatuses.h"

#include "core/FieldHasher.h"
#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<ConnectionActionStatuses> ConnectionActionStatuses::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // An action the server left out stays absent, which differs from a status that is present with
    // no fields set; equality keeps the two apart. All four share one type, so only their order
    // here ties each key to its field.
    ConnectionActionStatuses out{r.optional<ConnectionActionStatus>(u"info"),
                                 r.optional<ConnectionActionStatus>(u"alumniCheck"),
                                 r.optional<ConnectionActionStatus>(u"findEmail"),
                                 r.optional<ConnectionActionStatus>(u"outreachDraft")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject ConnectionActionStatuses::toJson() const
{
    QJsonObject out;
    WireJson::putIfPresent(out, "info", info);
    WireJson::putIfPresent(out, "alumniCheck", alumniCheck);
    WireJson::putIfPresent(out, "findEmail", findEmail);
    WireJson::putIfPresent(out, "outreachDraft", outreachDraft);
    return out;
}

size_t qHash(const ConnectionActionStatuses &value, size_t seed)
{
    FieldHasher h(seed);
    h << value.info << value.alumniCheck << value.findEmail << value.outreachDraft;
    return h.result();
}
