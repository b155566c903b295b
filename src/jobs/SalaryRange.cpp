/*
 * Decodes a salary range and hashes it; all four fields are optional, and min is not checked
 * against max.
 */
#include "jobs/SalaryRange.h"

#include "core/FieldHasher.h"
#include "net/APIResponses.h"

std::optional<SalaryRange> SalaryRange::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    SalaryRange range;
    range.min = r.optional<qint64>(u"min");
    range.max = r.optional<qint64>(u"max");
    range.currency = r.optional<QString>(u"currency");
    range.period = r.optional<QString>(u"period");
    if (!r.ok())
        return std::nullopt;
    return range;
}

size_t qHash(const SalaryRange &range, size_t seed)
{
    // Covers the same fields as the defaulted operator==, so a field added to the struct belongs
    // here too.
    return (FieldHasher(seed) << range.min << range.max << range.currency << range.period).result();
}
