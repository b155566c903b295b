#pragma once

#include "jobs/DimensionScore.h"
#include "jobs/JobPosting.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// What the match section shows of a job's analysis: the score pill and its colour (the
// list's own, JobFormatters::matchScoreColor), the verdict, explanation and chip groups,
// and the breakdown rows by weight. Scores are clamped to 0–100 and one that is not a
// finite number counts as 0, so a bad value can neither colour a pill nor draw a bar
// outside its track.
namespace MatchScorePresentation {

int clampedScore(double score);
int clampedScore(qint64 score);
// Trimmed of white space and line breaks; none when that leaves nothing.
std::optional<QString> cleaned(const std::optional<QString> &text);
bool hasAnalysis(const JobPosting &job);
// Highest weight first; equal weights keep the server's order.
QList<DimensionScore> sortedDimensions(const QList<DimensionScore> &dimensions);

// The section for QML: "hasAnalysis", "score" (absent when none), "scoreColor", "label",
// "explanation", "reasons", "gaps", "dimensions" (each "dimension", "label", "tooltip",
// "value", "fraction", "color") and "visible" (whether the section has anything at all).
QVariantMap present(const JobPosting &job);

} // namespace MatchScorePresentation
