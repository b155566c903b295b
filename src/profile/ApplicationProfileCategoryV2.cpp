/*
 * Reads one schema category from JSON, giving nullopt unless both the key and the label can be
 * read.
 */
#include "profile/ApplicationProfileCategoryV2.h"

#include "net/APIResponses.h"

std::optional<ApplicationProfileCategoryV2> ApplicationProfileCategoryV2::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ApplicationProfileCategoryV2 out;
    out.key = r.required<QString>(u"key");
    out.label = r.required<QString>(u"label");
    if (!r.ok())
        return std::nullopt;
    return out;
}
