/*
 * Decodes one scoring run, collecting all fields first and letting a single check at the end
 * accept or reject the record.
 */
#include "jobs/ResumeScoringProgress.h"

#include "net/APIResponses.h"

std::optional<ResumeScoringProgress> ResumeScoringProgress::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ResumeScoringProgress progress;
    progress.eventType = r.required<QString>(u"eventType");
    progress.totalJobs = r.required<qint64>(u"totalJobs");
    // The two counts are taken as sent; nothing here compares scoredJobs with totalJobs.
    progress.scoredJobs = r.required<qint64>(u"scoredJobs");
    progress.status = r.required<QString>(u"status");
    progress.startedAt = r.optional<QString>(u"startedAt");
    progress.completedAt = r.optional<QString>(u"completedAt");
    progress.estimatedSecondsRemaining = r.optional<qint64>(u"estimatedSecondsRemaining");
    progress.runId = r.optional<QString>(u"runId");
    progress.resumeId = r.optional<qint64>(u"resumeId");
    progress.isComplete = r.optional<bool>(u"isComplete");
    // Must follow the last read, since a field read after it could fail unnoticed.
    if (!r.ok())
        return std::nullopt;
    return progress;
}
