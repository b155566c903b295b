/*
 * Converts the completeness figures of the profile from and to JSON under the same four keys. All
 * four are required when reading, and one failure rejects the record. The percentage is carried as
 * received, not worked out from the other two numbers.
 */
#include "profile/ApplicationProfileCompletenessV2.h"

#include "net/APIResponses.h"

std::optional<ApplicationProfileCompletenessV2> ApplicationProfileCompletenessV2::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ApplicationProfileCompletenessV2 out;
    out.completed = r.required<qint64>(u"completed");
    out.total = r.required<qint64>(u"total");
    out.percent = r.required<qint64>(u"percent");
    out.missingKeys = r.required<QList<QString>>(u"missingKeys");
    if (!r.ok())
        return std::nullopt;
    return out;
}

QJsonObject ApplicationProfileCompletenessV2::toJson() const
{
    return QJsonObject{{QStringLiteral("completed"), completed},
                       {QStringLiteral("total"), total},
                       {QStringLiteral("percent"), percent},
                       {QStringLiteral("missingKeys"), QJsonArray::fromStringList(missingKeys)}};
}
