/*
 * Reads the four skill groups through one reader, whose single check at the end decides between
 * the whole value and none.
 */
#include "resumes/ResumeSkills.h"

#include "net/APIResponses.h"

std::optional<ResumeSkills> ResumeSkills::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ResumeSkills skills;
    skills.soft = r.optional<QList<QString>>(u"soft");
    skills.tools = r.optional<QList<QString>>(u"tools");
    skills.technical = r.optional<QList<QString>>(u"technical");
    skills.methodologies = r.optional<QList<QString>>(u"methodologies");
    // A failed read in one group discards the other groups too.
    if (!r.ok())
        return std::nullopt;
    return skills;
}
