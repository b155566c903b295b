/*
 * Converts between the server's JSON object and a Resume, with the same key names in both
 * directions. Reading fills the whole struct first and asks the reader once, at the end, whether a
 * field failed, so a partly filled Resume is never returned.
 */
#include "resumes/Resume.h"

#include "net/APIResponses.h"

std::optional<Resume> Resume::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    Resume resume;
    resume.id = r.required<qint64>(u"id");
    resume.label = r.required<QString>(u"label");
    resume.isDefault = r.required<bool>(u"isDefault");
    resume.fileName = r.required<QString>(u"fileName");
    resume.uploadedAt = r.required<QString>(u"uploadedAt");
    resume.structuredAt = r.optional<QString>(u"structuredAt");
    resume.isParsed = r.required<bool>(u"isParsed");
    resume.avgScore = r.optional<qint64>(u"avgScore");
    resume.scoreCount = r.required<qint64>(u"scoreCount");
    if (!r.ok())
        return std::nullopt;
    return resume;
}

QJsonObject Resume::toJson() const
{
    QJsonObject out{{QStringLiteral("id"), id},
                    {QStringLiteral("label"), label},
                    {QStringLiteral("isDefault"), isDefault},
                    {QStringLiteral("fileName"), fileName},
                    {QStringLiteral("uploadedAt"), uploadedAt},
                    {QStringLiteral("isParsed"), isParsed},
                    {QStringLiteral("scoreCount"), scoreCount}};
    // The two optionals are added afterwards because the initializer list above cannot skip an
    // entry. A missing avgScore thus stays distinct from a score of 0.
    if (structuredAt)
        out.insert(QStringLiteral("structuredAt"), *structuredAt);
    if (avgScore)
        out.insert(QStringLiteral("avgScore"), *avgScore);
    return out;
}
