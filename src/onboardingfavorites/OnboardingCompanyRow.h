#pragma once

#include "companies/CompanyListItem.h"
#include "core/KeyedListModel.h"

// One company of the step's card grid or chips: the company, whether it is picked and
// whether its favourite write is running.
struct OnboardingCompanyRow
{
    CompanyListItem company;
    bool isSelected = false;
    bool isUpdating = false;

    QVariantMap toVariantMap() const
    {
        QVariantMap map = company.toVariantMap();
        map.insert(QStringLiteral("isSelected"), isSelected);
        map.insert(QStringLiteral("isUpdating"), isUpdating);
        return map;
    }
    bool operator==(const OnboardingCompanyRow &) const = default;
};

using OnboardingCompanyRowsModel = KeyedListModel<OnboardingCompanyRow, qint64>;
