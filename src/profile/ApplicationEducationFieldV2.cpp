/*
 * Reads one education column from JSON; the reader gathers failures over the four required reads,
 * so one check at the end covers them all.
 */
#include "profile/ApplicationEducationFieldV2.h"

#include "net/APIResponses.h"

std::optional<ApplicationEducationFieldV2> ApplicationEducationFieldV2::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ApplicationEducationFieldV2 out;
    out.key = r.required<QString>(u"key");
    out.label = r.required<QString>(u"label");
    out.inputType = r.required<QString>(u"inputType");
    out.required = r.required<bool>(u"required");
    if (!r.ok())
        return std::nullopt;
    return out;
}
