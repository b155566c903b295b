#pragma once

#include "companies/CompanyListItem.h"
#include "core/KeyedListModel.h"

#include <QLocale>

#include <memory>

// One row of the company list: the company and whether its star is being written. The
// company is shared, never copied, between the loaded list and the rows shown, so that a
// keystroke over thousands of companies moves pointers rather than records.
struct CompanyRow
{
    std::shared_ptr<const CompanyListItem> company;
    bool favoriteUpdating = false;

    QVariantMap toVariantMap() const
    {
        QVariantMap map = company->toVariantMap();
        map.insert(QStringLiteral("favoriteUpdating"), favoriteUpdating);
        // Formatted here once per row rather than by a locale object made in each delegate.
        map.insert(QStringLiteral("totalJobCountText"), QLocale().toString(company->totalJobCount));
        return map;
    }
    bool operator==(const CompanyRow &other) const
    {
        return favoriteUpdating == other.favoriteUpdating
            && (company == other.company || *company == *other.company);
    }
};

using CompanyRowsModel = KeyedListModel<CompanyRow, qint64>;
