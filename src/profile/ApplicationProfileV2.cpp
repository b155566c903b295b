#include "profile/ApplicationProfileV2.h"

#include "net/APIResponses.h"

std::optional<ApplicationProfileV2> ApplicationProfileV2::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ApplicationProfileV2 out;
    out.schemaVersion = r.required<QString>(u"schemaVersion");
    out.revision = r.required<qint64>(u"revision");
    out.confirmedAt = r.optional<QString>(u"confirmedAt");
    out.raw = object;
    if (!r.ok())
        return std::nullopt;
    return out;
}
