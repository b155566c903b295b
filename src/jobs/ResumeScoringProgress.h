#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One scoring run of the server: how many of the user's jobs it will score and has scored,
// and its state. Read strictly: a missing required field, or any field of the wrong type,
// fails the record and with it the reply it came in. The times stay the text sent.
struct ResumeScoringProgress
{
    QString eventType;
    qint64 totalJobs = 0;
    qint64 scoredJobs = 0;
    // Compared case-insensitively by the phase rule.
    QString status;
    std::optional<QString> startedAt;
    std::optional<QString> completedAt;
    std::optional<qint64> estimatedSecondsRemaining;
    std::optional<QString> runId;
    std::optional<qint64> resumeId;
    std::optional<bool> isComplete;

    static std::optional<ResumeScoringProgress> fromJson(const QJsonObject &object);

    bool operator==(const ResumeScoringProgress &) const = default;
};
