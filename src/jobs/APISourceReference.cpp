/*
 * Decodes and hashes a source reference. All three keys are required, the flag included: a
 * reference sent without disambiguatesTitle is refused as a whole rather than read as false.
 */
#include "jobs/APISourceReference.h"

#include "core/FieldHasher.h"
#include "net/APIResponses.h"

std::optional<APISourceReference> APISourceReference::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    APISourceReference reference;
    reference.label = r.required<QString>(u"label");
    reference.value = r.required<QString>(u"value");
    reference.disambiguatesTitle = r.required<bool>(u"disambiguatesTitle");
    if (!r.ok())
        return std::nullopt;
    return reference;
}

size_t qHash(const APISourceReference &reference, size_t seed)
{
    return (FieldHasher(seed) << reference.label << reference.value << reference.disambiguatesTitle).result();
}
