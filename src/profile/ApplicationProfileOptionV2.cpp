/*
 * Decodes one option from JSON; a failed read of its value or label gives no option, not a
 * half-filled one.
 */
#include "profile/ApplicationProfileOptionV2.h"

#include "net/APIResponses.h"

std::optional<ApplicationProfileOptionV2> ApplicationProfileOptionV2::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ApplicationProfileOptionV2 out;
    out.value = r.required<QString>(u"value");
    out.label = r.required<QString>(u"label");
    if (!r.ok())
        return std::nullopt;
    return out;
}
