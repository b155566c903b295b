/*
 * Reads the summary field by field, including the nested filters, through one reader that gathers
 * failures; only dreamCompanies may be missing.
 */
#include "voice/VoiceSummaryResponse.h"

#include "net/APIResponses.h"

std::optional<VoiceSummaryResponse> VoiceSummaryResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    VoiceSummaryResponse summary;
    summary.success = r.required<bool>(u"success");
    summary.narrative = r.required<QString>(u"narrative");
    summary.filters = r.required<VoiceSummaryFilters>(u"filters");
    summary.sponsorshipNeeded = r.required<bool>(u"sponsorshipNeeded");
    summary.dreamCompanies = r.optional<QList<QString>>(u"dreamCompanies");
    // One check covers the reads above, so no partly filled summary gets out.
    if (!r.ok())
        return std::nullopt;
    return summary;
}
