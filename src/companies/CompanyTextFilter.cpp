/*
 * Scores companies against the words of a typed query and returns the matching ones, best first.
 * The query is folded and split once, and the scores of its words add up; one word without a match
 * drops the company. Ties fall back to job count and then to the input order.
 */
#include "companies/CompanyTextFilter.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace CompanyTextFilter {

namespace {

// The tiers run from strongest to weakest and the first hit wins, so tiers never add up for one
// word.
int wordScore(const CompanyListItem &company, const SearchKey &key, const QString &word)
{
    if (key.name == word)
        return 100;
    if (key.name.startsWith(word))
        return 60;
    for (const QString &alias : company.aliases)
        if (alias == word)
            return 50;
    for (const QString &alias : company.aliases)
        if (alias.startsWith(word))
            return 35;
    if (key.name.contains(word) || key.domain.contains(word))
        return 20;
    return 0;
}

} // namespace

SearchKey searchKey(const CompanyListItem &company)
{
    return SearchKey{company.normalizedName(), company.normalizedDomain()};
}

Query query(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    Query out;
    out.words = CompanyListItem::normalize(text).split(blanks, Qt::SkipEmptyParts);
    out.whole = out.words.join(u' ');
    return out;
}

// For the folded name "blue river", the query "blue river" scores 60 for the prefix, 20 for the
// contained word and 100 for the whole name, 180 in all.
int matchScore(const CompanyListItem &company, const SearchKey &key, const Query &query)
{
    int total = 0;
    for (const QString &word : query.words) {
        const int score = wordScore(company, key, word);
        if (score == 0)
            return 0;
        total += score;
    }
    // The whole query naming the company outright outranks word-by-word matches.
    if (key.name == query.whole)
        total += 100;
    return total;
}

int matchScore(const CompanyListItem &company, const QStringList &queryWords)
{
    return matchScore(company, searchKey(company), Query{queryWords, queryWords.join(u' ')});
}

QList<CompanyListItem> filter(const QList<CompanyListItem> &companies, const QString &text, const BoostSource &boost)
{
    const Query folded = query(text);
    if (folded.words.isEmpty())
        return companies;
    struct Scored
    {
        qint64 score;
        // Points into `companies`, which stays untouched until the results are copied out.
        const CompanyListItem *company;
    };
    QList<Scored> scored;
    for (const CompanyListItem &company : companies) {
        const int score = matchScore(company, searchKey(company), folded);
        // The boost, 40 points for a value of 0.5, only reorders matches; it cannot bring in a
        // company that scored 0.
        if (score > 0)
            scored.append({score + qint64(std::lround(80 * (boost ? boost(company.id) : 0.0))), &company});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.company->totalJobCount > b.company->totalJobCount;
    });
    QList<CompanyListItem> out;
    out.reserve(scored.size());
    for (const Scored &s : scored)
        out.append(*s.company);
    return out;
}

} // namespace CompanyTextFilter
