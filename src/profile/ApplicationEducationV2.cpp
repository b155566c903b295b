/*
 * Converts an education row from JSON and into two written forms. Only the school is required when
 * reading. The two outputs are not interchangeable: one varies with what is present, the other has
 * a fixed set of keys.
 */
#include "profile/ApplicationEducationV2.h"

#include "net/APIResponses.h"

std::optional<ApplicationEducationV2> ApplicationEducationV2::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ApplicationEducationV2 out;
    out.id = r.optional<qint64>(u"id");
    out.school = r.required<QString>(u"school");
    out.degree = r.optional<QString>(u"degree");
    out.fieldOfStudy = r.optional<QString>(u"fieldOfStudy");
    out.gpa = r.optional<QString>(u"gpa");
    out.startDate = r.optional<QString>(u"startDate");
    out.endDate = r.optional<QString>(u"endDate");
    if (!r.ok())
        return std::nullopt;
    return out;
}

QJsonObject ApplicationEducationV2::toJson() const
{
    QJsonObject out{{QStringLiteral("school"), school}};
    if (id)
        out.insert(QStringLiteral("id"), *id);
    const auto put = [&out](const char *key, const std::optional<QString> &value) {
        // Tests presence, not content: a text that is present but empty is written as "", which
        // keeps it apart from a missing one.
        if (value)
            out.insert(QLatin1String(key), *value);
    };
    put("degree", degree);
    put("fieldOfStudy", fieldOfStudy);
    put("gpa", gpa);
    put("startDate", startDate);
    put("endDate", endDate);
    return out;
}

QJsonObject ApplicationEducationV2::foundationValue() const
{
    const auto text = [](const std::optional<QString> &value) {
        // An explicit null keeps the key in the object; inserting an undefined QJsonValue would
        // drop it.
        return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
    };
    return QJsonObject{{QStringLiteral("school"), school},
                       {QStringLiteral("degree"), text(degree)},
                       {QStringLiteral("fieldOfStudy"), text(fieldOfStudy)},
                       {QStringLiteral("gpa"), text(gpa)},
                       {QStringLiteral("startDate"), text(startDate)},
                       {QStringLiteral("endDate"), text(endDate)}};
}
