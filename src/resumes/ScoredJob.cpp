/*
 * Reads one matched job with two kinds of read: strict ones that can fail the job, and lenient
 * ones that fall back to a default.
 */
#include "resumes/ScoredJob.h"

#include "net/APIResponses.h"
#include "resumes/InsightNumbers.h"

std::optional<ScoredJob> ScoredJob::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ScoredJob job;
    job.jobId = r.required<qint64>(u"jobId");
    job.title = r.optional<QString>(u"title");
    job.url = r.optional<QString>(u"url");
    // Taken as a raw value so that a score of the wrong type reaches countOrZero and does not fail
    // the reader.
    job.score = InsightNumbers::countOrZero(r.lenient<QJsonValue>(u"score").value_or(QJsonValue()));
    // Whole lists or nothing: a list with one bad element is shown as empty, not thinned.
    job.matchedSkills = r.lenient<QList<QString>>(u"matchedSkills").value_or(QList<QString>());
    job.missingSkills = r.lenient<QList<QString>>(u"missingSkills").value_or(QList<QString>());
    job.explanation = r.optional<QString>(u"explanation");
    job.dimensionScores = r.lenient<QList<DimensionScore>>(u"dimensionScores").value_or(QList<DimensionScore>());
    // Reflects the id, title, url and explanation reads.
    if (!r.ok())
        return std::nullopt;
    return job;
}
