/*
 * Reads the complete resume analysis; one failed required part means no analysis at all.
 */
#include "resumes/ResumeInsights.h"

#include "net/APIResponses.h"

std::optional<ResumeInsights> ResumeInsights::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ResumeInsights insights;
    // The one optional member: without it the display says "Analyzed recently".
    insights.parsedAt = r.optional<QDateTime>(u"parsedAt");
    insights.structured = r.required<StructuredResume>(u"structured");
    insights.scoreStats = r.required<ScoreStats>(u"scoreStats");
    insights.topJobs = r.required<QList<ScoredJob>>(u"topJobs");
    insights.skillGaps = r.required<QList<SkillGap>>(u"skillGaps");
    if (!r.ok())
        return std::nullopt;
    return insights;
}
