/*
 * Turns a phase name and its counts into the card's words and bar by exact, case-sensitive
 * comparison, keeping no state between calls. An unknown name gives an empty title and detail, no
 * bar and no dismissal, yet still the "Open Profile" action. The completed count, the time label
 * and the spoken text come from ResumeScoringPhase.
 */
#include "resumes/ResumeScoringCardText.h"

#include "resumes/ResumeScoringPhase.h"

#include <QLocale>

#include <algorithm>

QString ResumeScoringCardText::title(const QString &phase)
{
    if (phase == u"parsing")
        return QStringLiteral("Reading your resume");
    if (phase == u"queued")
        return QStringLiteral("Resume ready");
    if (phase == u"scoring" || phase == u"partial")
        return QStringLiteral("Matching jobs");
    if (phase == u"completed")
        return QStringLiteral("Resume analyzed");
    if (phase == u"failed")
        return QStringLiteral("Resume analysis paused");
    return {};
}

QString ResumeScoringCardText::detail(const QString &phase, qint64 scored, qint64 total)
{
    const QLocale locale;
    if (phase == u"parsing")
        return QStringLiteral("Extracting your experience and skills.");
    if (phase == u"queued")
        return QStringLiteral("Your resume is parsed. Match scoring is queued.");
    if (phase == u"scoring" || phase == u"partial")
        return QStringLiteral("%1 of %2 jobs scored.").arg(locale.toString(scored), locale.toString(total));
    if (phase == u"completed") {
        // The reported count may be absent, and then the sentence without a number is used.
        if (const auto n = ResumeScoringPhase::reportedScoredCount(scored, total))
            return QStringLiteral("%1 jobs scored. Review the experience and skills Pellora extracted.")
                .arg(locale.toString(*n));
        return QStringLiteral("Your match scores are up to date. Review the experience and skills Pellora extracted.");
    }
    if (phase == u"failed")
        return QStringLiteral("Open Profile to review your resume and try again.");
    return {};
}

QString ResumeScoringCardText::actionLabel(const QString &phase)
{
    return phase == u"completed" ? QStringLiteral("View analysis") : QStringLiteral("Open Profile");
}

QString ResumeScoringCardText::timeLine(const QString &phase, const QVariant &estimatedSecondsRemaining)
{
    // An invalid or null value must become "no estimate"; toLongLong() alone would turn it into 0
    // seconds.
    std::optional<qint64> seconds;
    if (estimatedSecondsRemaining.isValid() && !estimatedSecondsRemaining.isNull())
        seconds = estimatedSecondsRemaining.toLongLong();
    if (const auto label = ResumeScoringPhase::estimatedTimeLabel(seconds))
        return *label;
    // The fallback belongs to parsing only; a scoring phase without a label gets an empty line.
    return phase == u"parsing" ? QStringLiteral("Usually under 1 minute") : QString();
}

bool ResumeScoringCardText::showsProgress(const QString &phase, qint64 total)
{
    // With a total of 0 there is nothing to measure against, so the bar stays hidden.
    return (phase == u"scoring" || phase == u"partial") && total >= 1;
}

double ResumeScoringCardText::progressValue(qint64 scored, qint64 total)
{
    // Keeps the division defined. 30 of 120 gives 0.25, while 130 of 120 is held at 1.
    if (total < 1)
        return 0;
    return std::clamp(double(scored) / double(total), 0.0, 1.0);
}

bool ResumeScoringCardText::canDismiss(const QString &phase) { return phase == u"completed" || phase == u"failed"; }

QString ResumeScoringCardText::accessibilityValue(const QString &phase, qint64 scored, qint64 total)
{
    return ResumeScoringPhase::fromName(phase, scored, total).accessibilityValue();
}
