#pragma once

#include "companies/CompanyListItem.h"
#include "core/KeyedListModel.h"

// One row of the company list: the company and whether its star is being written.
struct CompanyRow
{
    CompanyListItem company;
    bool favoriteUpdating = false;

    QVariantMap toVariantMap() const
    {
        QVariantMap map = company.toVariantMap();
        map.insert(QStringLiteral("favoriteUpdating"), favoriteUpdating);
        return map;
    }
    bool operator==(const CompanyRow &) const = default;
};

using CompanyRowsModel = KeyedListModel<CompanyRow, qint64>;
