#include "onboardingfavorites/BoundedBulkCompanyInput.h"

#include "companies/BulkCompanyResolutionPolicy.h"

#include <QList>
#include <QStringView>
#include <QTextBoundaryFinder>

namespace {

// The grapheme clusters of the text, as views into it.
QList<QStringView> graphemes(const QString &text)
{
    QList<QStringView> clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            clusters.append(QStringView(text).mid(start, end - start));
        start = end;
    }
    return clusters;
}

// A whole cluster that is one separator; a comma carrying a combining mark is text.
bool isSeparator(QStringView cluster)
{
    return cluster == u"," || cluster == u";" || cluster == u"\n" || cluster == u"\r" || cluster == u"\r\n";
}

bool isBlankCluster(QStringView cluster)
{
    for (char32_t c : cluster.toUcs4()) {
        if (!BulkCompanyResolutionPolicy::isBlank(c))
            return false;
    }
    return true;
}

// The name between two separators without blank clusters at either end.
QString trimmedName(const QList<QStringView> &clusters, qsizetype from, qsizetype to)
{
    while (from < to && isBlankCluster(clusters.at(from)))
        ++from;
    while (to > from && isBlankCluster(clusters.at(to - 1)))
        --to;
    QString name;
    for (qsizetype i = from; i < to; ++i)
        name.append(clusters.at(i));
    return name;
}

// Code units looked at for a cut of N characters: a cluster of more units than this (a
// base under dozens of combining marks) counts as cut off.
constexpr qsizetype unitsPerCharacterBound = 64;

} // namespace

BoundedBulkCompanyInput::Cut BoundedBulkCompanyInput::firstCharacters(const QString &text, int characters)
{
    // A cluster is at least one code unit, so a text this short has no more clusters.
    if (text.size() <= characters)
        return {text, false};
    const qsizetype bound = qsizetype(characters + 1) * unitsPerCharacterBound;
    const bool prefixOnly = text.size() > bound;
    const QString prefix = prefixOnly ? text.first(bound) : text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, prefix);
    int counted = 0;
    qsizetype end = 0;
    while (counted < characters) {
        const qsizetype next = finder.toNextBoundary();
        // The prefix's last boundary is its own end, not necessarily a cluster's.
        if (next == -1 || (prefixOnly && next == prefix.size()))
            break;
        end = next;
        ++counted;
    }
    const bool cut = counted == characters ? end < text.size() : prefixOnly;
    return {text.first(end), cut};
}

BoundedBulkCompanyInput BoundedBulkCompanyInput::from(const QString &pasted)
{
    const Cut kept = firstCharacters(pasted, maximumCharacters);
    const QList<QStringView> clusters = graphemes(kept.text);
    BoundedBulkCompanyInput bounded;
    bounded.wasTruncated = kept.wasCut;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= clusters.size(); ++i) {
        if (i < clusters.size() && !isSeparator(clusters.at(i)))
            continue;
        const QString name = trimmedName(clusters, start, i);
        start = i + 1;
        if (name.isEmpty())
            continue;
        if (bounded.names.size() == maximumNames) {
            bounded.wasTruncated = true;
            break;
        }
        bounded.names.append(name);
    }
    bounded.text = bounded.names.join(QLatin1Char('\n'));
    return bounded;
}
