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

    // What a row shows, and no more: the list turns this into a script object each time a
    // row takes a company (typing rebinds a screenful at once), so it carries no nested maps
    // and its addresses as text (a URL value becomes a script object of its own).
    QVariantMap toVariantMap() const
    {
        return {
            {QStringLiteral("id"), company->id},
            {QStringLiteral("name"), company->name},
            {QStringLiteral("totalJobCount"), company->totalJobCount},
            // Formatted here once per row rather than by a locale object made in each delegate.
            {QStringLiteral("totalJobCountText"), QLocale().toString(company->totalJobCount)},
            {QStringLiteral("isFavorite"), company->isFavorite},
            {QStringLiteral("favoriteUpdating"), favoriteUpdating},
            {QStringLiteral("logoURL"), addressText(company->logoURL())},
            {QStringLiteral("fallbackLogoURL"), addressText(company->fallbackLogoURL())},
            {QStringLiteral("fundingBadgeText"), company->fundingBadgeText().value_or(QString())},
        };
    }
    static QString addressText(const std::optional<QUrl> &address)
    {
        return address ? address->toString(QUrl::FullyEncoded) : QString();
    }
    bool operator==(const CompanyRow &other) const
    {
        return favoriteUpdating == other.favoriteUpdating
            && (company == other.company || *company == *other.company);
    }
};

using CompanyRowsModel = KeyedListModel<CompanyRow, qint64>;
