/*
 * Turns a job's match data into the map that QML reads. present() gathers it: hasAnalysis decides
 * whether there is a verdict, cleaned strips the texts, and sortedDimensions orders the breakdown
 * before dimensionRow builds each row. The functions keep no state and work on copies, so they can
 * be called in any order.
 */
#include "jobdetail/MatchScorePresentation.h"

#include "jobs/JobFormatters.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace MatchScorePresentation {

int clampedScore(double score)
{
    // Must come before the clamp: NaN passes through std::clamp, and converting it to int is
    // undefined. Infinity also gives 0, not 100.
    if (!std::isfinite(score))
        return 0;
    // The conversion cuts off the fraction, so 87.9 becomes 87.
    return int(std::clamp(score, 0.0, 100.0));
}

int clampedScore(qint64 score)
{
    // Clamped while still 64 bits wide, since narrowing first could wrap a huge value into the
    // valid range.
    return int(std::clamp<qint64>(score, 0, 100));
}

std::optional<QString> cleaned(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

bool hasAnalysis(const JobPosting &job)
{
    // Tests whether a score is present, not its size, so a score of 0 counts. Dimension scores are
    // left out; present() adds them through "visible".
    return job.matchScore() || cleaned(job.matchLabel()) || cleaned(job.matchExplanation())
        || (job.matchReasons() && !job.matchReasons()->isEmpty())
        || (job.missingSkills() && !job.missingSkills()->isEmpty());
}

QList<DimensionScore> sortedDimensions(const QList<DimensionScore> &dimensions)
{
    QList<DimensionScore> sorted = dimensions;
    // Comparing with > alone keeps the ordering strict, which the sort requires; >= would break it
    // for equal weights.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DimensionScore &a, const DimensionScore &b) { return a.weight > b.weight; });
    return sorted;
}

namespace {

QVariantMap dimensionRow(const DimensionScore &dimension)
{
    // The bar keeps the fraction that the number loses: 72.6 gives value 72 and fraction 0.726.
    const double finite = std::isfinite(dimension.score) ? std::clamp(dimension.score, 0.0, 100.0) : 0.0;
    const int value = clampedScore(dimension.score);
    return {{QStringLiteral("dimension"), dimension.dimension},
            {QStringLiteral("label"), dimension.shortLabel()},
            {QStringLiteral("tooltip"), dimension.details.value_or(dimension.dimension)},
            {QStringLiteral("value"), value},
            {QStringLiteral("fraction"), finite / 100.0},
            {QStringLiteral("color"), JobFormatters::matchScoreColor(value)}};
}

} // namespace

QVariantMap present(const JobPosting &job)
{
    QVariantMap out;
    const bool analysis = hasAnalysis(job);
    out.insert(QStringLiteral("hasAnalysis"), analysis);
    // Without a score both keys stay out of the map, so QML can tell no score from a score of 0.
    if (job.matchScore()) {
        const int score = clampedScore(*job.matchScore());
        out.insert(QStringLiteral("score"), score);
        out.insert(QStringLiteral("scoreColor"), JobFormatters::matchScoreColor(score));
    }
    out.insert(QStringLiteral("label"), cleaned(job.matchLabel()).value_or(QString()));
    out.insert(QStringLiteral("explanation"), cleaned(job.matchExplanation()).value_or(QString()));
    out.insert(QStringLiteral("reasons"), job.matchReasons().value_or(QStringList()));
    out.insert(QStringLiteral("gaps"), job.missingSkills().value_or(QStringList()));
    QVariantList rows;
    for (const DimensionScore &dimension : sortedDimensions(job.dimensionScores().value_or(QList<DimensionScore>())))
        rows.append(dimensionRow(dimension));
    out.insert(QStringLiteral("dimensions"), rows);
    // Breakdown rows alone are enough to show the section, even while "hasAnalysis" is false.
    out.insert(QStringLiteral("visible"), analysis || !rows.isEmpty());
    return out;
}

} // namespace MatchScorePresentation
