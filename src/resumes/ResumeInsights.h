#pragma once

#include "resumes/ScoreStats.h"
#include "resumes/ScoredJob.h"
#include "resumes/SkillGap.h"
#include "resumes/StructuredResume.h"

#include <QDateTime>

// The analysis of the user's resume: what was read from it, how it scored, the best
// matches and the missing skills. The two lists are read whole.
struct ResumeInsights
{
    std::optional<QDateTime> parsedAt;
    StructuredResume structured;
    ScoreStats scoreStats;
    QList<ScoredJob> topJobs;
    QList<SkillGap> skillGaps;

    static std::optional<ResumeInsights> fromJson(const QJsonObject &object);
};
