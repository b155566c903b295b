#pragma once

#include "companies/CompanyFilterIntent.h"
#include "companies/CompanyFilterSubject.h"
#include "companies/CompanyListItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The companies list's own filter and ranker of free text: from a query it works out the
// companies named outright (name, domain or alias), industries, job functions and an
// interest in MBA internships, keeps the companies that match, and orders them by textual
// relevance with a bonus for the companies the user opened lately. No requests, no state.
//
// Texts are compared after NFC, so canonically equivalent forms match; lengths and
// prefixes count user-perceived characters. Callers parse first, over the whole list, and
// then filter the same list with the same query.
namespace NaturalLanguageFilterEngine {

// A company's personal recency boost, 0 to 1.
using BoostSource = std::function<double(qint64 companyId)>;

// Lower case, "&" as " and ", "/", "-", "." and "," as spaces, double spaces halved once,
// trimmed, NFC.
QString normalize(const QString &text);
// The runs of letters and numbers of a normalised text.
QStringList tokenize(const QString &normalized);
// The industry slugs a normalised query names: multi-word synonyms found anywhere in it,
// and tokens that are synonyms themselves.
QSet<QString> matchedIndustryTags(const QString &normalizedQuery, const QStringList &tokens);
bool isExplicitCompanyMatch(const CompanyListItem &company, const QString &normalizedQuery, const QStringList &tokens);
// The textual relevance of a company's name (lightly folded), domain and aliases (fully
// normalised) to a normalised query and its scoring tokens; 0 when nothing matches.
int score(const QString &normalizedName, const QString &normalizedDomain, const QStringList &aliases,
          const QStringList &queryTokens, const QString &normalizedQuery);
// In user-perceived characters.
int levenshteinDistance(const QString &a, const QString &b);

// A company prepared for the filter; a list prepares each company once per load.
CompanyFilterSubject subject(const CompanyListItem &company);
QList<CompanyFilterSubject> subjectsOf(const QList<CompanyListItem> &companies);

CompanyFilterIntent parse(const QString &query, const QList<CompanyListItem> &companies);
CompanyFilterIntent parse(const QString &query, const QList<CompanyFilterSubject> &subjects);
// The kept companies, ranked: by score (plus up to 80 for recency when it is above 0),
// then open jobs, then name in the reader's collation without case; ties keep list order.
// A blank query keeps the list as it is.
QList<CompanyListItem> filter(const QList<CompanyListItem> &companies, const QString &query,
                              const CompanyFilterIntent &intent, const BoostSource &boost);
// The same over prepared companies: the positions of the kept ones in `subjects`, ranked.
QList<qsizetype> rank(const QList<CompanyFilterSubject> &subjects, const QString &query,
                      const CompanyFilterIntent &intent, const BoostSource &boost);

} // namespace NaturalLanguageFilterEngine
