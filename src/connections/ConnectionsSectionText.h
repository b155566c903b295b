#pragma once

#include <QList>
#include <QString>

#include <optional>

// The words and numbers of job detail's people-at-company area: pages, the result line,
// the empty state, the chip in the header, the import notice. Pure functions.
namespace ConnectionsSectionText {

constexpr qint64 pageSize = 20;

// One button of the pager: a page number, or a gap (`page` 0) for hidden pages.
struct PageItem
{
    qint64 page = 0;
    bool isGap() const { return page == 0; }
    bool operator==(const PageItem &) const = default;
};

// At least 1: ⌈total ÷ 20⌉, a negative total counting as 0.
qint64 totalPages(qint64 total);
// Every page up to seven; beyond, the first, the last and the current one with its
// neighbours, a gap standing for any hidden run.
QList<PageItem> pageItems(qint64 totalPages, qint64 page);
// "45 matches · page 2 of 3", "1 match" while a search is typed; "Your most recent
// connections are first." without one when people are known; else none.
std::optional<QString> resultLine(const QString &searchText, qint64 total, qint64 page, qint64 totalPages,
                                  qint64 networkTotal);
// "No contacts match “x”." or "No connections yet.".
QString emptyStateText(const QString &searchText);
// The first word of a name split at spaces; the name unchanged when it has none.
QString firstName(const QString &name);
// "person " or "people " after the count of the headline.
QString headlineNoun(qint64 count);
// "connection" for 1, else "connections".
QString connectionNoun(qint64 count);
// "Jump to your 3 connections at Example Co".
QString chipToolTip(qint64 count, const QString &companyName);
// "You know 3 people at Example Co. Tap to view connections."
QString chipAccessibleName(qint64 count, const QString &companyName);
// "Imported 1 connection. No matches at Example Co yet."
QString importNoticeText(qint64 storedCount, const QString &companyName);

} // namespace ConnectionsSectionText
