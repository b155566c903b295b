/*
 * Reads the match statistics by passing raw JSON values to InsightNumbers, which decides what
 * counts as a number.
 */
#include "resumes/ScoreStats.h"

#include "net/APIResponses.h"
#include "resumes/InsightNumbers.h"

std::optional<ScoreStats> ScoreStats::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // A field that yields no value is passed on as JSON null, so the InsightNumbers helpers handle
    // it.
    const auto value = [&r](QStringView field) { return r.lenient<QJsonValue>(field).value_or(QJsonValue()); };
    const auto total = InsightNumbers::requiredCount(value(u"totalScored"));
    const auto strong = InsightNumbers::requiredCount(value(u"strongMatches"));
    const auto partial = InsightNumbers::requiredCount(value(u"partialMatches"));
    const auto weak = InsightNumbers::requiredCount(value(u"weakMatches"));
    // The outcome rests on these four counts alone; a missing average or top score does not fail
    // the statistics.
    if (!total || !strong || !partial || !weak)
        return std::nullopt;
    ScoreStats stats;
    stats.totalScored = *total;
    stats.avgScore = InsightNumbers::optionalScore(value(u"avgScore"));
    stats.topScore = InsightNumbers::optionalScore(value(u"topScore"));
    stats.strongMatches = *strong;
    stats.partialMatches = *partial;
    stats.weakMatches = *weak;
    return stats;
}
