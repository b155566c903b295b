#pragma once

#include "jobs/ResumeScoringProgress.h"

#include <QString>

#include <optional>

// Where the analysis of the current resume stands, with the texts every screen shows for
// it. A plain value: equal when the case and the counts are equal.
struct ResumeScoringPhase
{
    enum class Kind { Idle, Parsing, Queued, Scoring, Partial, Completed, Failed };

    Kind kind = Kind::Idle;
    // Only scoring, partial and completed carry counts; the other cases keep them at 0.
    qint64 scored = 0;
    qint64 total = 0;

    static ResumeScoringPhase idle() { return {}; }
    static ResumeScoringPhase parsing() { return {Kind::Parsing}; }
    static ResumeScoringPhase queued() { return {Kind::Queued}; }
    static ResumeScoringPhase scoring(qint64 scored, qint64 total) { return {Kind::Scoring, scored, total}; }
    static ResumeScoringPhase partial(qint64 scored, qint64 total) { return {Kind::Partial, scored, total}; }
    static ResumeScoringPhase completed(qint64 scored, qint64 total) { return {Kind::Completed, scored, total}; }
    static ResumeScoringPhase failed() { return {Kind::Failed}; }

    // The resume's processing status decides first (anything but ready or completed is
    // parsing, failed or error is failed); then the run's status. Lower-cased, not trimmed.
    static ResumeScoringPhase resolve(const std::optional<QString> &resumeProcessingStatus,
                                      const std::optional<ResumeScoringProgress> &progress);
    // "idle", "parsing", "queued", "scoring", "partial", "completed" or "failed"; and back
    // (an unknown name is idle; the counts are the caller's).
    QString name() const;
    static ResumeScoringPhase fromName(const QString &name, qint64 scored = 0, qint64 total = 0);

    bool isVisible() const { return kind != Kind::Idle; }
    bool isTerminal() const { return kind == Kind::Completed || kind == Kind::Failed; }
    bool isUnderWay() const;

    // The status line, with counts grouped for the user's locale ("1,500" in English).
    QString title() const;
    // The title, and for a run that is scoring the share done as a whole percentage
    // (kept within 0 to 100 whatever the server's counts).
    QString accessibilityValue() const;

    // The count a finished run reports: none for nothing scored, never more than the total.
    static std::optional<qint64> reportedScoredCount(qint64 scored, qint64 total);
    // "About N minutes remaining", rounded up to whole minutes; none without a positive estimate.
    static std::optional<QString> estimatedTimeLabel(std::optional<qint64> seconds);

    bool operator==(const ResumeScoringPhase &) const = default;
};
