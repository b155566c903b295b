/*
 * Turns the synced profile's JSON into a record and back. Reading goes in two steps: the reader
 * takes the fixed members and collects their failures, then readFields decodes the open-ended
 * answers one by one. The record is handed out only when both steps succeed, so a caller gets a
 * whole profile or nothing. Writing walks the same members and leaves each nested type to encode
 * itself.
 */
#include "profile/ApplicationProfileV2.h"

#include "net/APIResponses.h"

namespace {

// Every entry must read, under its key as sent; nothing when one does not.
std::optional<QMap<QString, ApplicationProfileFieldValueV2>> readFields(const QJsonObject &object)
{
    QMap<QString, ApplicationProfileFieldValueV2> out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isObject())
            return std::nullopt;
        std::optional<ApplicationProfileFieldValueV2> value = ApplicationProfileFieldValueV2::fromJson(it.value().toObject());
        if (!value)
            return std::nullopt;
        out.insert(it.key(), std::move(*value));
    }
    return out;
}

} // namespace

std::optional<ApplicationProfileV2> ApplicationProfileV2::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ApplicationProfileV2 out;
    out.schemaVersion = r.required<QString>(u"schemaVersion");
    out.revision = r.required<qint64>(u"revision");
    out.confirmedAt = r.optional<QString>(u"confirmedAt");
    out.sensitiveStorage = r.required<SensitiveStorageV2>(u"sensitiveStorage");
    // Taken here as a bare object, so only its being an object is checked; the answers inside are
    // decoded after the reader has passed.
    const QJsonObject fields = r.required<QJsonObject>(u"fields");
    out.education = r.required<QList<ApplicationEducationV2>>(u"education");
    out.completeness = r.required<ApplicationProfileCompletenessV2>(u"completeness");
    // A failed read still leaves some value in `out`, so nothing in it counts before this check.
    if (!r.ok())
        return std::nullopt;
    std::optional<QMap<QString, ApplicationProfileFieldValueV2>> answers = readFields(fields);
    if (!answers)
        return std::nullopt;
    out.fields = std::move(*answers);
    return out;
}

QJsonObject ApplicationProfileV2::toJson() const
{
    QJsonObject answers;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        answers.insert(it.key(), it.value().toJson());
    QJsonArray rows;
    for (const ApplicationEducationV2 &row : education)
        rows.append(row.toJson());
    QJsonObject out{{QStringLiteral("schemaVersion"), schemaVersion},
                    {QStringLiteral("revision"), revision},
                    {QStringLiteral("sensitiveStorage"), sensitiveStorage.toJson()},
                    {QStringLiteral("fields"), answers},
                    {QStringLiteral("education"), rows},
                    {QStringLiteral("completeness"), completeness.toJson()}};
    // Left out when absent rather than written as null.
    if (confirmedAt)
        out.insert(QStringLiteral("confirmedAt"), *confirmedAt);
    return out;
}
