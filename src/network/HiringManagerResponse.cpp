/*
 * Converts the hiring manager reply from JSON and back; a reply with "success" and no manager
 * decodes normally, leaving `hiringManager` empty, and `toJson` then omits the key.
 */
#include "network/HiringManagerResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<HiringManagerResponse> HiringManagerResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    HiringManagerResponse reply{r.required<bool>(u"success"), r.optional<APIHiringManager>(u"hiringManager")};
    return r.ok() ? std::optional(reply) : std::nullopt;
}

QJsonObject HiringManagerResponse::toJson() const
{
    QJsonObject out{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(out, "hiringManager", hiringManager);
    return out;
}
