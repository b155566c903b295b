/*
 * Converts an e-mail lookup's reply from JSON and back, with "success" as the one required key and
 * the rest optional.
 */
#include "network/FindEmailResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<FindEmailResponse> FindEmailResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // Filled by position: the order must follow the struct, where `email` and `source` share a
    // type and could be swapped without a compile error.
    FindEmailResponse out{r.required<bool>(u"success"),
                          r.optional<QString>(u"email"),
                          r.optional<QString>(u"source"),
                          r.optional<double>(u"confidence"),
                          r.optional<QString>(u"error")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject FindEmailResponse::toJson() const
{
    QJsonObject out{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(out, "email", email);
    WireJson::putIfPresent(out, "source", source);
    WireJson::putIfPresent(out, "confidence", confidence);
    WireJson::putIfPresent(out, "error", error);
    return out;
}
