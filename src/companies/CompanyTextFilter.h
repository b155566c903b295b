#pragma once

#include "companies/CompanyListItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The local company filter of the list's search field: a company matches when every typed
// word is found in its name, domain or aliases; stronger matches, then the companies the
// user opened lately (80 times the personal boost), then bigger employers come first.
namespace CompanyTextFilter {

using BoostSource = std::function<double(qint64 companyId)>;

// A company's texts folded as the filter compares them. A list folds each company once per
// change of its data, not once per keystroke.
struct SearchKey
{
    QString name;
    QString domain;
};
SearchKey searchKey(const CompanyListItem &company);

// A typed query folded and cut into words; `whole` is the words joined by single spaces.
struct Query
{
    QStringList words;
    QString whole;
};
Query query(const QString &text);

QList<CompanyListItem> filter(const QList<CompanyListItem> &companies, const QString &query, const BoostSource &boost);

// The match score of one company, 0 when it does not match.
int matchScore(const CompanyListItem &company, const QStringList &queryWords);
int matchScore(const CompanyListItem &company, const SearchKey &key, const Query &query);

} // namespace CompanyTextFilter
