#pragma once

#include "jobs/DimensionScore.h"

#include <QList>

// One of the jobs that matched the resume best, identified by `jobId`. Only the id and
// the texts are strict: a bad score reads as 0 and a bad skill or dimension list as empty,
// so one odd field never hides the job.
struct ScoredJob
{
    qint64 jobId = 0;
    std::optional<QString> title;
    std::optional<QString> url;
    qint64 score = 0;
    QList<QString> matchedSkills;
    QList<QString> missingSkills;
    std::optional<QString> explanation;
    QList<DimensionScore> dimensionScores;

    static std::optional<ScoredJob> fromJson(const QJsonObject &object);
};
