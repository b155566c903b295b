#include "companies/CompanyTextFilter.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace CompanyTextFilter {

namespace {

int wordScore(const CompanyListItem &company, const QString &word)
{
    const QString name = company.normalizedName();
    if (name == word)
        return 100;
    if (name.startsWith(word))
        return 60;
    for (const QString &alias : company.aliases)
        if (alias == word)
            return 50;
    for (const QString &alias : company.aliases)
        if (alias.startsWith(word))
            return 35;
    if (name.contains(word) || company.normalizedDomain().contains(word))
        return 20;
    return 0;
}

} // namespace

int matchScore(const CompanyListItem &company, const QStringList &queryWords)
{
    int total = 0;
    for (const QString &word : queryWords) {
        const int score = wordScore(company, word);
        if (score == 0)
            return 0;
        total += score;
    }
    // The whole query naming the company outright outranks word-by-word matches.
    if (company.normalizedName() == queryWords.join(u' '))
        total += 100;
    return total;
}

QList<CompanyListItem> filter(const QList<CompanyListItem> &companies, const QString &query, const BoostSource &boost)
{
    const QStringList words = CompanyListItem::normalize(query).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return companies;
    struct Scored
    {
        qint64 score;
        const CompanyListItem *company;
    };
    QList<Scored> scored;
    for (const CompanyListItem &company : companies) {
        const int score = matchScore(company, words);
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
