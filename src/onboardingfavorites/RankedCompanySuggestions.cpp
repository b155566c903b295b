/*
 * Joins the favourites with a copy of the companies sorted by job count, then walks the joined
 * list once, so position alone decides both the order and which copy of a repeated company is
 * kept.
 */
#include "onboardingfavorites/RankedCompanySuggestions.h"

#include <QCollator>
#include <QSet>

#include <algorithm>

namespace RankedCompanySuggestions {

namespace {

// Below this many candidates every company is worth showing.
constexpr int shortListSize = 7;

} // namespace

QList<CompanyListItem> ranked(const QList<CompanyListItem> &companies, const QList<CompanyListItem> &favorites)
{
    QSet<qint64> favoriteIds;
    for (const CompanyListItem &favorite : favorites)
        favoriteIds.insert(favorite.id);

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<CompanyListItem> byJobs = companies;
    std::stable_sort(byJobs.begin(), byJobs.end(), [&collator](const CompanyListItem &a, const CompanyListItem &b) {
        if (a.totalJobCount != b.totalJobCount)
            return a.totalJobCount > b.totalJobCount;
        return collator.compare(a.name, b.name) < 0;
    });

    const QList<CompanyListItem> combined = favorites + byJobs;
    const bool anySignal = std::any_of(combined.cbegin(), combined.cend(), [&favoriteIds](const CompanyListItem &c) {
        return favoriteIds.contains(c.id) || c.totalJobCount > 0;
    });
    // The size is taken before repeats are dropped: 5 companies of which 2 are also passed as
    // favourites make 7, which is not below shortListSize, so the filter applies.
    const bool everythingQualifies = combined.size() < shortListSize || !anySignal;

    QList<CompanyListItem> kept;
    QSet<qint64> walked;
    for (const CompanyListItem &company : combined) {
        if (walked.contains(company.id))
            continue;
        // The id is marked even when the company is then filtered out. Favourites come first, so
        // their copy wins over the one in companies.
        walked.insert(company.id);
        if (everythingQualifies || favoriteIds.contains(company.id) || company.totalJobCount > 0)
            kept.append(company);
        if (kept.size() == maximumCount)
            break;
    }
    return kept;
}

} // namespace RankedCompanySuggestions
