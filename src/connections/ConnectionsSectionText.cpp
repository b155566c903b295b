/*
 * Computes the pager and the wording of the people area from plain numbers and strings, keeping no
 * state. totalPages turns a match count into the page count that pageItems and resultLine take as
 * an argument. The remaining functions choose singular or plural and join in names or search text.
 */
#include "connections/ConnectionsSectionText.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace ConnectionsSectionText {

qint64 totalPages(qint64 total)
{
    // Divided as doubles so the fraction survives for the rounding up: 45 people give 2.25, hence
    // 3 pages. A total of 0 gives 0, which the next line lifts to 1.
    const double pages = std::ceil(double(std::max<qint64>(total, 0)) / double(pageSize));
    return std::max<qint64>(1, qint64(pages));
}

QList<PageItem> pageItems(qint64 totalPages, qint64 page)
{
    QList<PageItem> items;
    if (totalPages <= 7) {
        for (qint64 n = 1; n <= totalPages; ++n)
            items.append(PageItem{n});
        return items;
    }
    // Page 5 of 10 collects 1, 4, 5, 6 and 10 and yields 1, gap, 4, 5, 6, gap, 10. Near the ends
    // the same number can enter twice, so duplicates are removed after sorting, which std::unique
    // needs.
    QList<qint64> numbers{1, totalPages};
    for (qint64 n : {page, page - 1, page + 1})
        if (n >= 1 && n <= totalPages)
            numbers.append(n);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    qint64 previous = 0;
    for (qint64 n : numbers) {
        // A difference of 2 already hides one page, so a gap may stand for a single number.
        // Starting from 0 keeps a gap from appearing before page 1.
        if (n - previous >= 2)
            items.append(PageItem{0});
        items.append(PageItem{n});
        previous = n;
    }
    return items;
}

std::optional<QString> resultLine(const QString &searchText, qint64 total, qint64 page, qint64 totalPages,
                                  qint64 networkTotal)
{
    if (!searchText.isEmpty()) {
        QString line = QString::number(total) + (total == 1 ? QStringLiteral(" match") : QStringLiteral(" matches"));
        if (totalPages >= 2)
            line += QStringLiteral(" · page %1 of %2").arg(page).arg(totalPages);
        return line;
    }
    if (networkTotal >= 1)
        return QStringLiteral("Your most recent connections are first.");
    return std::nullopt;
}

QString emptyStateText(const QString &searchText)
{
    if (searchText.isEmpty())
        return QStringLiteral("No connections yet.");
    return QStringLiteral("No contacts match \u201C") + searchText + QStringLiteral("\u201D.");
}

QString firstName(const QString &name)
{
    // Skipping empty parts keeps leading spaces from producing an empty first name.
    const QStringList pieces = name.split(u' ', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? name : pieces.first();
}

QString headlineNoun(qint64 count) { return count == 1 ? QStringLiteral("person ") : QStringLiteral("people "); }

QString connectionNoun(qint64 count) { return count == 1 ? QStringLiteral("connection") : QStringLiteral("connections"); }

QString chipToolTip(qint64 count, const QString &companyName)
{
    // The company name is joined on after the placeholders are filled, so a "%1" inside it stays
    // as written.
    return QStringLiteral("Jump to your %1 %2 at ").arg(count).arg(connectionNoun(count)) + companyName;
}

QString chipAccessibleName(qint64 count, const QString &companyName)
{
    return QStringLiteral("You know %1 %2 at ").arg(count).arg(count == 1 ? QStringLiteral("person") : QStringLiteral("people")) + companyName
           + QStringLiteral(". Tap to view connections.");
}

QString importNoticeText(qint64 storedCount, const QString &companyName)
{
    return QStringLiteral("Imported %1 connection%2. No matches at ").arg(storedCount).arg(storedCount == 1 ? QString() : QStringLiteral("s"))
           + companyName + QStringLiteral(" yet.");
}

} // namespace ConnectionsSectionText
