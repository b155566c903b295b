/*
 * Carries a company pick between the list item shown on screen and the JSON of the saved draft.
 * Only the id, name, domain and favourite flag survive the trip.
 */
#include "onboarding/OnboardingDraftCompany.h"

#include "companies/BulkCompanyIdentity.h"

OnboardingDraftCompany OnboardingDraftCompany::fromCompany(const CompanyListItem &item, std::optional<bool> isFavorite)
{
    return {item.id, item.name, item.domain, isFavorite.value_or(item.isFavorite)};
}

CompanyListItem OnboardingDraftCompany::asCompanyListItem() const
{
    CompanyListItem item(BulkCompanyIdentity{id, name, domain});
    item.isFavorite = isFavorite;
    // The draft holds a definite flag, so the item is marked as knowing it, even when it is false.
    item.isFavoriteKnown = true;
    return item;
}

std::optional<OnboardingDraftCompany> OnboardingDraftCompany::fromJson(const QJsonObject &object)
{
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue name = object.value(QLatin1String("name"));
    const QJsonValue domain = object.value(QLatin1String("domain"));
    const QJsonValue favorite = object.value(QLatin1String("isFavorite"));
    // The double comparison admits whole numbers only: for 12.5 toInteger() falls back to 0, which
    // differs from 12.5, and the pick is refused.
    if (!id.isDouble() || id.toDouble() != double(id.toInteger()) || !name.isString() || !favorite.isBool())
        return std::nullopt;
    OnboardingDraftCompany out{id.toInteger(), name.toString(), std::nullopt, favorite.toBool()};
    // A missing or null domain means none, while a number or an object there fails the pick.
    if (domain.isString())
        out.domain = domain.toString();
    else if (!domain.isUndefined() && !domain.isNull())
        return std::nullopt;
    return out;
}

QJsonObject OnboardingDraftCompany::toJson() const
{
    QJsonObject out{{QStringLiteral("id"), id}, {QStringLiteral("name"), name},
                    {QStringLiteral("isFavorite"), isFavorite}};
    // Left out when absent, which fromJson reads back as none.
    if (domain)
        out.insert(QStringLiteral("domain"), *domain);
    return out;
}
