/*
 * Converts the profile reply from and to JSON, with the profile optional both ways.
 */
#include "profile/ApplicationProfileResponse.h"

#include "net/APIResponses.h"

std::optional<ApplicationProfileResponse> ApplicationProfileResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ApplicationProfileResponse reply;
    reply.success = r.required<bool>(u"success");
    reply.profile = r.optional<ApplicationProfile>(u"profile");
    if (!r.ok())
        return std::nullopt;
    return reply;
}

QJsonObject ApplicationProfileResponse::toJson() const
{
    QJsonObject out{{QStringLiteral("success"), success}};
    // Without a profile the key is left out, not set to null, so the object then holds "success"
    // alone.
    if (profile)
        out.insert(QStringLiteral("profile"), profile->toJson());
    return out;
}
