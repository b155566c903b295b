/*
 * Decodes the read reply around a profile that must itself decode; the value of `success` is not
 * examined, so callers check it.
 */
#include "profile/ApplicationProfileV2Response.h"

#include "net/APIResponses.h"

std::optional<ApplicationProfileV2Response> ApplicationProfileV2Response::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ApplicationProfileV2Response out;
    out.success = r.required<bool>(u"success");
    out.profile = r.required<ApplicationProfileV2>(u"profile");
    if (!r.ok())
        return std::nullopt;
    return out;
}
