/*
 * Reads one education entry, where an unusable graduation year leaves just that member empty.
 */
#include "resumes/ResumeEducation.h"

#include "net/APIResponses.h"
#include "resumes/InsightNumbers.h"

std::optional<ResumeEducation> ResumeEducation::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ResumeEducation education;
    education.field = r.optional<QString>(u"field");
    education.degree = r.optional<QString>(u"degree");
    education.school = r.optional<QString>(u"school");
    // A year that yields no value is passed on as JSON null, which gives nothing; 2019.5 gives
    // 2019.
    education.graduationYear =
        InsightNumbers::truncatedOrEmpty(r.lenient<QJsonValue>(u"graduationYear").value_or(QJsonValue()));
    if (!r.ok())
        return std::nullopt;
    return education;
}
