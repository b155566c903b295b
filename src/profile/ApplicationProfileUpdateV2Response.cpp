/*
 * Decodes the reply to a profile update. The reader is asked once after the three required reads,
 * so a revision is not handed out without its changed keys.
 */
#include "profile/ApplicationProfileUpdateV2Response.h"

#include "net/APIResponses.h"

std::optional<ApplicationProfileUpdateV2Response> ApplicationProfileUpdateV2Response::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ApplicationProfileUpdateV2Response out;
    out.success = r.required<bool>(u"success");
    out.revision = r.required<qint64>(u"revision");
    out.changedKeys = r.required<QList<QString>>(u"changedKeys");
    if (!r.ok())
        return std::nullopt;
    return out;
}
