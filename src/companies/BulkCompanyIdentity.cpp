/*
 * Reads a company's identity strictly, returning nothing rather than a partly filled value.
 */
#include "companies/BulkCompanyIdentity.h"

std::optional<BulkCompanyIdentity> BulkCompanyIdentity::fromJson(const QJsonObject &object)
{
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    // JSON numbers arrive as doubles, so the cast there and back tests for a whole number: 12.0
    // passes, while 12.5 becomes 12 and is refused.
    if (!id.isDouble() || id.toDouble() != double(qint64(id.toDouble())) || !name.isString())
        return std::nullopt;
    BulkCompanyIdentity identity{qint64(id.toDouble()), name.toString(), std::nullopt};
    const QJsonValue domain = object.value(QStringLiteral("domain"));
    if (domain.isString())
        identity.domain = domain.toString();
    else if (!domain.isUndefined() && !domain.isNull())
        return std::nullopt;
    return identity;
}
