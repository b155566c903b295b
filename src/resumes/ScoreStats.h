#pragma once

#include <QJsonObject>

#include <optional>

// The match statistics over every scored job. The four counts are required (read by
// InsightNumbers::requiredCount); average and top score may be missing.
struct ScoreStats
{
    qint64 totalScored = 0;
    std::optional<qint64> avgScore;
    std::optional<qint64> topScore;
    qint64 strongMatches = 0;
    qint64 partialMatches = 0;
    qint64 weakMatches = 0;

    static std::optional<ScoreStats> fromJson(const QJsonObject &object);
};
