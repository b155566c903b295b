/*
 * Decodes an education row and encodes it in two forms. toJson is built on updateBody and adds
 * only the server id, so a member added to the update body appears in both.
 */
#include "profile/EducationEntry.h"

#include "net/APIResponses.h"

std::optional<EducationEntry> EducationEntry::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // The row draws its localId here, so decoding the same object twice gives two rows that
    // compare unequal.
    EducationEntry row;
    row.id = r.optional<qint64>(u"id");
    row.schoolName = r.required<QString>(u"schoolName");
    row.degreeType = r.optional<QString>(u"degreeType");
    row.fieldOfStudy = r.required<QString>(u"fieldOfStudy");
    row.gpa = r.optional<QString>(u"gpa");
    row.startDate = r.optional<QString>(u"startDate");
    row.endDate = r.optional<QString>(u"endDate");
    if (!r.ok())
        return std::nullopt;
    return row;
}

QJsonObject EducationEntry::updateBody() const
{
    QJsonObject out{{QStringLiteral("schoolName"), schoolName}, {QStringLiteral("fieldOfStudy"), fieldOfStudy}};
    const auto put = [&out](const char *key, const std::optional<QString> &value) {
        // An absent value leaves its key out, while a present but empty text is written as "".
        if (value)
            out.insert(QLatin1String(key), *value);
    };
    put("degreeType", degreeType);
    put("gpa", gpa);
    put("startDate", startDate);
    put("endDate", endDate);
    return out;
}

QJsonObject EducationEntry::toJson() const
{
    QJsonObject out = updateBody();
    if (id)
        out.insert(QStringLiteral("id"), *id);
    return out;
}
