#pragma once

#include "jobs/SalaryRange.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Texts every place that prints a job shares: relative times, salary ranges, location
// labels and the funding stage worth a badge. Stateless; the lookup tables and the one
// date formatter are built once on first use and only read afterwards.
struct JobFormatters
{
    // "Now", "5m ago", "3h ago", "2d ago", then "Mar 5, 2024" from a week on.
    static QString timeAgo(const QDateTime &date, const QDateTime &now);
    // "—" without a date.
    static QString timeAgo(const std::optional<QDateTime> &date);

    // "$120K–$150K/yr", "90K CHF–110K CHF/yr", "€25–€41/hr"; nothing for a one-sided,
    // reversed or implausible range.
    static std::optional<QString> formatSalaryRange(std::optional<double> lower,
                                                    std::optional<double> upper,
                                                    const std::optional<QString> &currency,
                                                    const std::optional<QString> &period);
    // The range's own period unless `period` overrides it.
    static std::optional<QString> formatSalaryRange(const std::optional<SalaryRange> &range,
                                                    const std::optional<QString> &period = std::nullopt);

    // The colour (hex, no '#') of a match score's pill: green above 74, cyan above 54,
    // amber above 39, orange from 25, red below.
    static QString matchScoreColor(qint64 score);

    // The first location of a "; "- or "|"-separated list, with "+N more" for the rest.
    static QString formatLocationLabel(const std::optional<QString> &raw);

    // The series when it is a stage worth showing, else the stage, trimmed; else nothing.
    static std::optional<QString> pickAllowedFundingStage(const std::optional<QString> &series,
                                                          const std::optional<QString> &stage);
    static bool isAllowedFundingStage(const std::optional<QString> &text);
};
