/*
 * Converts the consent record to and from JSON, leaving consentedAt out when there is none.
 */
#include "profile/SensitiveStorageV2.h"

#include "net/APIResponses.h"

std::optional<SensitiveStorageV2> SensitiveStorageV2::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    SensitiveStorageV2 out;
    out.consented = r.required<bool>(u"consented");
    out.consentedAt = r.optional<QString>(u"consentedAt");
    // Checked once after both reads; a failed read gives no record, not one with consent refused.
    if (!r.ok())
        return std::nullopt;
    return out;
}

QJsonObject SensitiveStorageV2::toJson() const
{
    QJsonObject out{{QStringLiteral("consented"), consented}};
    if (consentedAt)
        out.insert(QStringLiteral("consentedAt"), *consentedAt);
    return out;
}
