/*
 * Reads both filters as required fields and checks the reader once afterwards, so a failed read
 * yields nothing instead of half-filled filters.
 */
#include "voice/VoiceSummaryFilters.h"

#include "net/APIResponses.h"

std::optional<VoiceSummaryFilters> VoiceSummaryFilters::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    VoiceSummaryFilters filters;
    filters.jobFunction = r.required<QList<QString>>(u"jobFunction");
    filters.location = r.required<QString>(u"location");
    if (!r.ok())
        return std::nullopt;
    return filters;
}
