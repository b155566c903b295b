#pragma once

#include "companies/CompanyListItem.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One company pick of the saved wizard draft: enough to show it again and to check it
// against the server's favourites after a restart.
struct OnboardingDraftCompany
{
    qint64 id = 0;
    QString name;
    std::optional<QString> domain;
    bool isFavorite = false;

    // The item's id, name and domain; no flag given takes the item's own.
    static OnboardingDraftCompany fromCompany(const CompanyListItem &item, std::optional<bool> isFavorite = {});
    CompanyListItem asCompanyListItem() const;

    // Strict: "id", "name" and "isFavorite" are required; a domain of another type fails.
    static std::optional<OnboardingDraftCompany> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    bool operator==(const OnboardingDraftCompany &) const = default;
};
