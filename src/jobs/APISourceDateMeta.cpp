/*
 * Decodes one date's source details and hashes them. Only the precision is required; without it
 * fromJson gives nullopt.
 */
#include "jobs/APISourceDateMeta.h"

#include "core/FieldHasher.h"
#include "net/APIResponses.h"

std::optional<APISourceDateMeta> APISourceDateMeta::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    APISourceDateMeta meta;
    meta.precision = r.required<QString>(u"precision");
    meta.timezone = r.optional<QString>(u"timezone");
    meta.calendarDay = r.optional<QString>(u"calendarDay");
    if (!r.ok())
        return std::nullopt;
    return meta;
}

size_t qHash(const APISourceDateMeta &meta, size_t seed)
{
    // Covers the same three fields as the defaulted operator==; a field added to the struct should
    // be added here too.
    return (FieldHasher(seed) << meta.precision << meta.timezone << meta.calendarDay).result();
}
