/*
 * Reads one skill gap: the skill name is required, while an unusable frequency becomes 0 and keeps
 * the entry.
 */
#include "resumes/SkillGap.h"

#include "net/APIResponses.h"
#include "resumes/InsightNumbers.h"

std::optional<SkillGap> SkillGap::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    SkillGap gap;
    gap.skill = r.required<QString>(u"skill");
    gap.frequency = InsightNumbers::countOrZero(r.lenient<QJsonValue>(u"frequency").value_or(QJsonValue()));
    if (!r.ok())
        return std::nullopt;
    return gap;
}
