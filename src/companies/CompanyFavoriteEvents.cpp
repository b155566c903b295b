/*
 * Builds, posts and reads the favourite-change payload, using the same two keys both ways. The
 * readers return optionals, so a receiver must handle a payload that does not yield a value.
 */
#include "companies/CompanyFavoriteEvents.h"

#include "core/PayloadValues.h"
#include "core/AppEvents.h"

namespace CompanyFavoriteEvents {

QVariantMap payload(qint64 companyId, bool isFavorite)
{
    return QVariantMap{{companyIdKey(), companyId}, {isFavoriteKey(), isFavorite}};
}

void post(qint64 companyId, bool isFavorite)
{
    emit AppEvents::shared().pelloraCompanyFavoriteDidChange(payload(companyId, isFavorite));
}

std::optional<qint64> companyId(const QVariantMap &userInfo)
{
    return PayloadValues::integer(userInfo, companyIdKey());
}

std::optional<bool> isFavorite(const QVariantMap &userInfo)
{
    return PayloadValues::boolean(userInfo, isFavoriteKey());
}

} // namespace CompanyFavoriteEvents
