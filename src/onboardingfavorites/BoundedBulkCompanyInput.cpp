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

// How many leading clusters to keep: all when within the limit; otherwise up to the last
// separator that ends a whole name at or before the limit.
qsizetype keptClusterCount(const QList<QStringView> &clusters)
{
    const qsizetype limit = BoundedBulkCompanyInput::maximumCharacters;
    if (clusters.size() <= limit || isSeparator(clusters.at(limit)))
        return std::min(clusters.size(), limit);
    for (qsizetype i = limit - 1; i >= 0; --i) {
        if (isSeparator(clusters.at(i)))
            return i;
    }
    return 0;
}

} // namespace

BoundedBulkCompanyInput BoundedBulkCompanyInput::from(const QString &pasted)
{
    const QList<QStringView> clusters = graphemes(pasted);
    const qsizetype kept = keptClusterCount(clusters);
    BoundedBulkCompanyInput bounded;
    bounded.wasTruncated = clusters.size() > maximumCharacters;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= kept; ++i) {
        if (i < kept && !isSeparator(clusters.at(i)))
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
