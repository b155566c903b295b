/*
 * Reads one position from the resume as five optional texts.
 */
#include "resumes/ResumeExperience.h"

#include "net/APIResponses.h"

std::optional<ResumeExperience> ResumeExperience::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ResumeExperience experience;
    experience.title = r.optional<QString>(u"title");
    experience.company = r.optional<QString>(u"company");
    experience.startDate = r.optional<QString>(u"startDate");
    experience.endDate = r.optional<QString>(u"endDate");
    experience.description = r.optional<QString>(u"description");
    // No field is required here, so an absent title or company stays empty and is given a fallback
    // text when displayed.
    if (!r.ok())
        return std::nullopt;
    return experience;
}
