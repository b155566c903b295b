/*
 * Reads a resume from a JSON object through one shared reader, then turns the result into nothing
 * as a whole if a single check of that reader fails.
 */
#include "resumes/StructuredResume.h"

#include "net/APIResponses.h"
#include "resumes/InsightNumbers.h"

namespace {

// A map of text to text; nothing when any value is not text.
std::optional<QMap<QString, QString>> textMap(const QJsonObject &object)
{
    QMap<QString, QString> out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

} // namespace

std::optional<StructuredResume> StructuredResume::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    StructuredResume structured;
    structured.skills = r.optional<ResumeSkills>(u"skills");
    structured.education = r.optional<QList<ResumeEducation>>(u"education");
    structured.experience = r.optional<QList<ResumeExperience>>(u"experience");
    structured.industries = r.optional<QList<QString>>(u"industries");
    structured.certifications = r.optional<QList<QString>>(u"certifications");
    // A missing value becomes a JSON null first, so the conversion gets a value to work on either
    // way.
    structured.totalYearsExperience =
        InsightNumbers::truncatedOrEmpty(r.lenient<QJsonValue>(u"totalYearsExperience").value_or(QJsonValue()));
    const auto seniority = r.optional<QJsonObject>(u"seniorityByFunction");
    if (!r.ok())
        return std::nullopt;
    if (seniority) {
        // One entry that is not text rejects the whole resume, not just this map. An absent map
        // leaves the field empty, while an empty object gives an empty map.
        structured.seniorityByFunction = textMap(*seniority);
        if (!structured.seniorityByFunction)
            return std::nullopt;
    }
    return structured;
}
