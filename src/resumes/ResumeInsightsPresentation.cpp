/*
 * Turns the decoded resume analysis into display values: texts, fractions from 0 to 1 for bars and
 * rings, and band names such as "success" or "danger". The functions that return maps and lists
 * combine the small band, fraction and text helpers, and fill in a fallback where an optional
 * value is missing. Nothing is kept between calls, and the current time is passed in rather than
 * read here.
 */
#include "resumes/ResumeInsightsPresentation.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

// A NaN would slip through std::clamp, as its comparisons are all false, and has no defined
// conversion to an integer. Infinities become 0 too, so positive infinity gives an empty bar, not
// a full one.
double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// Only white space starts a new word, and the other letters are lowered: "SENIOR-level engineer"
// gives "Senior-level Engineer".
QString capitalizedWords(const QString &text)
{
    QString out = text.toLower();
    bool startOfWord = true;
    for (QChar &c : out) {
        if (c.isSpace()) {
            startOfWord = true;
        } else if (startOfWord) {
            c = c.toUpper();
            startOfWord = false;
        }
    }
    return out;
}

QVariantList texts(const QList<QString> &list)
{
    QVariantList out;
    for (const QString &text : list)
        out.append(text);
    return out;
}

} // namespace

// Both limits belong to the better band: 70 is "success", 69 and 50 are "warning", 49 is "danger".
QString ResumeInsightsPresentation::scoreBand(qint64 score)
{
    if (score >= 70)
        return QStringLiteral("success");
    if (score >= 50)
        return QStringLiteral("warning");
    return QStringLiteral("danger");
}

// The middle band starts at 40 here, not at 50 as in scoreBand: 45 is "warning" for a dimension
// but "danger" for a job's score.
QString ResumeInsightsPresentation::dimensionBand(double score)
{
    const double value = finiteOrZero(score);
    if (value >= 70)
        return QStringLiteral("success");
    if (value >= 40)
        return QStringLiteral("warning");
    return QStringLiteral("danger");
}

// 85.5 gives 0.855, while -5 gives 0 and 120 gives 1.
double ResumeInsightsPresentation::dimensionFraction(double score)
{
    return std::clamp(finiteOrZero(score), 0.0, 100.0) / 100.0;
}

QString ResumeInsightsPresentation::dimensionText(double score)
{
    // Within the 64-bit range a truncation is exact; beyond it the bar is full anyway.
    const double value = std::clamp(std::trunc(finiteOrZero(score)), -9.0e18, 9.0e18);
    // The fraction is cut, not rounded, so 69.9 shows as "69" and agrees with its "warning" band.
    // The clamp limits lie inside the qint64 range, which keeps this conversion defined.
    return QString::number(qint64(value));
}

// The score becomes a double before the division, so 64 gives 0.64; scores below 0 or above 100
// stop at the ends of the ring.
double ResumeInsightsPresentation::ringFraction(qint64 score) { return std::clamp(double(score) / 100.0, 0.0, 1.0); }

// Runs opposite to the score bands: a higher ratio is worse. The limits are exclusive, so 0.7 is
// still "warning" and 0.4 still "textSecondary".
QString ResumeInsightsPresentation::skillGapBand(double ratio)
{
    if (ratio > 0.7)
        return QStringLiteral("danger");
    if (ratio > 0.4)
        return QStringLiteral("warning");
    return QStringLiteral("textSecondary");
}

QVariantList ResumeInsightsPresentation::skillGapRows(const QList<SkillGap> &gaps)
{
    // Starting at 1 keeps the division below defined when the list holds only zero frequencies.
    qint64 maxFreq = 1;
    for (const SkillGap &gap : gaps)
        maxFreq = std::max(maxFreq, gap.frequency);
    QVariantList rows;
    for (const SkillGap &gap : gaps) {
        // Relative to the most frequent gap, which is why the maximum needs a pass of its own:
        // frequencies 8, 4 and 2 give 1.0, 0.5 and 0.25, hence "danger", "warning" and
        // "textSecondary". A negative frequency gives 0.
        const double ratio = std::clamp(double(gap.frequency) / double(maxFreq), 0.0, 1.0);
        rows.append(QVariantMap{{QStringLiteral("skill"), gap.skill},
                                {QStringLiteral("frequency"), gap.frequency},
                                {QStringLiteral("countText"), QString::number(gap.frequency) + QChar(0x00D7)},
                                {QStringLiteral("ratio"), ratio},
                                {QStringLiteral("band"), skillGapBand(ratio)}});
    }
    return rows;
}

QStringList ResumeInsightsPresentation::allSkills(const StructuredResume &structured)
{
    QStringList out;
    if (!structured.skills)
        return out;
    // Fixes the display order: technical, methodologies, soft. Tools are left out because
    // extraction lists them separately, and a skill named in two groups appears twice.
    for (const auto &group : {structured.skills->technical, structured.skills->methodologies, structured.skills->soft}) {
        if (group)
            out.append(*group);
    }
    return out;
}

QString ResumeInsightsPresentation::senioritySummary(const std::optional<QMap<QString, QString>> &seniority)
{
    if (!seniority || seniority->isEmpty())
        return QStringLiteral("Unknown");
    QStringList entries;
    // The key goes in brackets after its value: "engineering" mapped to "senior" gives "Senior
    // (engineering)".
    for (auto it = seniority->cbegin(); it != seniority->cend(); ++it)
        entries.append(capitalizedWords(it.value()) + QStringLiteral(" (") + it.key() + u')');
    // The map is ordered by key; sorting the finished texts orders them by level first, so "Junior
    // (sales)" comes before "Senior (design)".
    std::sort(entries.begin(), entries.end());
    return entries.join(QStringLiteral(", "));
}

QString ResumeInsightsPresentation::industriesSummary(const std::optional<QList<QString>> &industries)
{
    if (!industries || industries->isEmpty())
        return QStringLiteral("None detected");
    return QStringList(*industries).join(QStringLiteral(", "));
}

QString ResumeInsightsPresentation::educationTitle(const ResumeEducation &education)
{
    QStringList parts;
    if (education.degree)
        parts.append(*education.degree);
    if (education.field)
        parts.append(*education.field);
    return parts.join(QStringLiteral(" \u00B7 "));
}

QVariantMap ResumeInsightsPresentation::extraction(const StructuredResume &structured)
{
    QVariantList education;
    for (const ResumeEducation &entry : structured.education.value_or(QList<ResumeEducation>())) {
        // The year text brings its own leading dot, so an entry without a year leaves no stray
        // separator behind.
        education.append(QVariantMap{
            {QStringLiteral("title"), educationTitle(entry)},
            {QStringLiteral("school"), entry.school.value_or(QStringLiteral("Unknown school"))},
            {QStringLiteral("year"),
             entry.graduationYear ? QStringLiteral("\u00B7 ") + QString::number(*entry.graduationYear) : QString()}});
    }
    QVariantList experience;
    for (const ResumeExperience &entry : structured.experience.value_or(QList<ResumeExperience>())) {
        experience.append(QVariantMap{{QStringLiteral("title"), entry.title.value_or(QStringLiteral("Unknown role"))},
                                      {QStringLiteral("company"),
                                       entry.company.value_or(QStringLiteral("Unknown company"))}});
    }
    // Two levels may be missing, the skills as a whole or just the tools; both give an empty list.
    const QList<QString> tools = structured.skills ? structured.skills->tools.value_or(QList<QString>()) : QList<QString>();
    // Missing total years read as "0 years total detected", the same as a real 0.
    return {{QStringLiteral("education"), education},
            {QStringLiteral("experience"), experience},
            {QStringLiteral("yearsText"),
             QString::number(structured.totalYearsExperience.value_or(0)) + QStringLiteral(" years total detected")},
            {QStringLiteral("skills"), texts(allSkills(structured))},
            {QStringLiteral("tools"), texts(tools)},
            {QStringLiteral("seniority"), senioritySummary(structured.seniorityByFunction)},
            {QStringLiteral("industries"), industriesSummary(structured.industries)}};
}

QVariantMap ResumeInsightsPresentation::scoreStats(const ScoreStats &stats)
{
    // The 0 serves only the text; the fraction and the band test avgScore itself.
    const qint64 average = stats.avgScore.value_or(0);
    QVariantMap out{{QStringLiteral("totalText"), QString::number(stats.totalScored) + QStringLiteral(" jobs scored")},
                    {QStringLiteral("average"), QString::number(average)},
                    {QStringLiteral("averageFraction"), stats.avgScore ? ringFraction(average) : 0.0},
                    // No average reads as the lowest band.
                    {QStringLiteral("averageBand"), stats.avgScore ? scoreBand(average) : QStringLiteral("danger")},
                    {QStringLiteral("strong"), QString::number(stats.strongMatches)},
                    {QStringLiteral("partial"), QString::number(stats.partialMatches)},
                    {QStringLiteral("weak"), QString::number(stats.weakMatches)},
                    {QStringLiteral("hasTopScore"), stats.topScore.has_value()}};
    // "topText" and "topBand" exist only when "hasTopScore" is true, so whoever reads the map must
    // check that first.
    if (stats.topScore) {
        out.insert(QStringLiteral("topText"), QStringLiteral("Best: ") + QString::number(*stats.topScore));
        out.insert(QStringLiteral("topBand"), scoreBand(*stats.topScore));
    }
    return out;
}

QVariantMap ResumeInsightsPresentation::scoredJob(const ScoredJob &job)
{
    QVariantList dimensions;
    // At most the first six dimensions, in the order received; mid() copes with a shorter list.
    for (const DimensionScore &dim : job.dimensionScores.mid(0, 6)) {
        dimensions.append(QVariantMap{{QStringLiteral("dimension"), dim.dimension},
                                      {QStringLiteral("text"), dimensionText(dim.score)},
                                      {QStringLiteral("fraction"), dimensionFraction(dim.score)},
                                      {QStringLiteral("band"), dimensionBand(dim.score)},
                                      {QStringLiteral("details"), dim.details.value_or(QString())}});
    }
    // "hasExplanation" tells a missing explanation from an empty one, since both give an empty
    // "explanation".
    return {{QStringLiteral("jobId"), job.jobId},
            {QStringLiteral("title"), job.title.value_or(QStringLiteral("Unknown role"))},
            {QStringLiteral("hasExplanation"), job.explanation.has_value()},
            {QStringLiteral("explanation"), job.explanation.value_or(QString())},
            {QStringLiteral("scoreText"), QString::number(job.score)},
            {QStringLiteral("fraction"), ringFraction(job.score)},
            {QStringLiteral("band"), scoreBand(job.score)},
            {QStringLiteral("dimensions"), dimensions},
            {QStringLiteral("matchedSkills"), texts(job.matchedSkills)},
            {QStringLiteral("missingSkills"), texts(job.missingSkills)}};
}

QString ResumeInsightsPresentation::analyzedText(const std::optional<QDateTime> &parsedAt, const QDateTime &now)
{
    return QStringLiteral("Analyzed ") + (parsedAt ? spelledOutRelative(*parsedAt, now) : QStringLiteral("recently"));
}

QString ResumeInsightsPresentation::spelledOutRelative(const QDateTime &instant, const QDateTime &now)
{
    // Positive when `instant` lies after `now`, which selects the "in ..." form at the end.
    const qint64 seconds = now.secsTo(instant);
    const qint64 magnitude = seconds < 0 ? -seconds : seconds;
    struct Unit
    {
        qint64 seconds;
        const char *name;
    };
    // Must stay ordered from largest to smallest, because the loop takes the first unit that fits.
    // Months count as 30 days and years as 365, so 45 days is "1 month" and 360 days is "12
    // months".
    static constexpr Unit units[] = {{365 * 86400, "year"}, {30 * 86400, "month"}, {7 * 86400, "week"},
                                     {86400, "day"},        {3600, "hour"},        {60, "minute"},
                                     {1, "second"}};
    // These values remain when the two times are less than a second apart, giving "0 seconds ago".
    qint64 count = 0;
    QString name = QStringLiteral("second");
    for (const Unit &unit : units) {
        if (magnitude >= unit.seconds) {
            // Whole units only, with the rest dropped: 90 minutes is 5400 / 3600 = 1, so "1 hour".
            count = magnitude / unit.seconds;
            name = QString::fromLatin1(unit.name);
            break;
        }
    }
    const QString amount = QString::number(count) + u' ' + name + (count == 1 ? QString() : QStringLiteral("s"));
    return seconds > 0 ? QStringLiteral("in ") + amount : amount + QStringLiteral(" ago");
}
