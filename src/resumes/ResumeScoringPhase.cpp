/*
 * Turns two server statuses, the resume's and the run's, into one phase value, and that value into
 * the texts a screen shows. resolve() builds the phase from server data, while name() and
 * fromName() carry its kind to and from a string, with the counts passed separately. The text
 * functions work from the phase's own kind and counts or from their arguments, and nothing here
 * keeps state between calls.
 */
#include "resumes/ResumeScoringPhase.h"

#include <QLocale>

#include <cmath>

namespace {

QString grouped(qint64 n) { return QLocale().toString(n); }

} // namespace

ResumeScoringPhase ResumeScoringPhase::resolve(const std::optional<QString> &resumeProcessingStatus,
                                               const std::optional<ResumeScoringProgress> &progress)
{
    // Without a resume status this block is skipped and the run alone decides. An empty status
    // string is still a status, and reads as parsing.
    if (resumeProcessingStatus) {
        const QString status = resumeProcessingStatus->toLower();
        if (status == u"failed" || status == u"error")
            return failed();
        if (status != u"ready" && status != u"completed")
            return parsing();
    }
    if (!progress)
        return queued();
    const QString run = progress->status.toLower();
    if (run == u"failed")
        return failed();
    if (run == u"completed")
        return completed(progress->scoredJobs, progress->totalJobs);
    if (run == u"scoring" || run == u"processing") {
        // The first scored job makes the difference: 0 of 40 is scoring, 1 of 40 is partial. A
        // negative count stays scoring.
        if (progress->scoredJobs > 0)
            return partial(progress->scoredJobs, progress->totalJobs);
        return scoring(progress->scoredJobs, progress->totalJobs);
    }
    // An unrecognised run status lands here too, so it counts as under way and not as an outcome.
    return queued();
}

QString ResumeScoringPhase::name() const
{
    switch (kind) {
    case Kind::Idle: return QStringLiteral("idle");
    case Kind::Parsing: return QStringLiteral("parsing");
    case Kind::Queued: return QStringLiteral("queued");
    case Kind::Scoring: return QStringLiteral("scoring");
    case Kind::Partial: return QStringLiteral("partial");
    case Kind::Completed: return QStringLiteral("completed");
    case Kind::Failed: return QStringLiteral("failed");
    }
    return QStringLiteral("idle");
}

// Matching is case-sensitive. Counts given with a name that carries none are dropped, so the
// result equals the value from the plain factory.
ResumeScoringPhase ResumeScoringPhase::fromName(const QString &name, qint64 scored, qint64 total)
{
    if (name == u"parsing")
        return parsing();
    if (name == u"queued")
        return queued();
    if (name == u"scoring")
        return scoring(scored, total);
    if (name == u"partial")
        return partial(scored, total);
    if (name == u"completed")
        return completed(scored, total);
    if (name == u"failed")
        return failed();
    return idle();
}

bool ResumeScoringPhase::isUnderWay() const
{
    return kind == Kind::Parsing || kind == Kind::Queued || kind == Kind::Scoring || kind == Kind::Partial;
}

QString ResumeScoringPhase::title() const
{
    switch (kind) {
    case Kind::Idle: return {};
    case Kind::Parsing: return QStringLiteral("Reading your resume\u2026");
    case Kind::Queued: return QStringLiteral("Resume ready \u2014 match scoring is queued");
    case Kind::Scoring: return QStringLiteral("Scoring your jobs\u2026");
    case Kind::Partial:
        return QStringLiteral("Match scores available for %1 of %2 jobs").arg(grouped(scored), grouped(total));
    case Kind::Completed:
        // With nothing scored there is no number to report, so the general sentence is used
        // instead of "0 jobs updated".
        if (const auto n = reportedScoredCount(scored, total))
            return QStringLiteral("Match scoring complete \u2014 %1 jobs updated").arg(grouped(*n));
        return QStringLiteral("Match scoring complete \u2014 your scores are up to date");
    case Kind::Failed: return QStringLiteral("Resume analysis needs another try");
    }
    return {};
}

QString ResumeScoringPhase::accessibilityValue() const
{
    // A total below 1 gives no usable share and could divide by zero, so the title stands alone.
    if ((kind != Kind::Scoring && kind != Kind::Partial) || total < 1)
        return title();
    // In floating point and clamped before the conversion: counts the server got wrong
    // (more scored than in all, negative) must neither overflow nor read as 250 percent.
    const double share = std::clamp(double(scored) / double(total) * 100.0, 0.0, 100.0);
    // Truncated, not rounded: 199 of 200 is 99.5 and reads as 99, so a nearly finished run is not
    // announced as 100.
    return title() + QStringLiteral(". ") + QString::number(qint64(std::trunc(share))) + QStringLiteral(" percent complete.");
}

std::optional<qint64> ResumeScoringPhase::reportedScoredCount(qint64 scored, qint64 total)
{
    if (scored <= 0)
        return std::nullopt;
    // A total of 0 or less sets no limit: 12 of 0 reports 12, while 12 of 10 reports 10.
    return total > 0 ? std::min(scored, total) : scored;
}

std::optional<QString> ResumeScoringPhase::estimatedTimeLabel(std::optional<qint64> seconds)
{
    if (!seconds || *seconds <= 0)
        return std::nullopt;
    // 1 to 60 seconds give 1 minute and the singular text below; 61 seconds is just over 1.01
    // minutes and rounds up to 2.
    const qint64 minutes = *seconds <= 59 ? 1 : qint64(std::ceil(double(*seconds) / 60.0));
    if (minutes == 1)
        return QStringLiteral("About 1 minute remaining");
    return QStringLiteral("About %1 minutes remaining").arg(minutes);
}
