#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The answers a voice onboarding call captured through its tool calls. Every answer is
// optional: a missing one was never given, which the voice save keeps apart from an
// empty one.
struct VoiceOnboardingAnswers
{
    std::optional<QList<QString>> wantedJobFunctions;
    std::optional<QString> locationFilter;
    std::optional<QString> remotePref;
    std::optional<QString> compBasis;
    std::optional<QString> compCurrency;
    std::optional<QString> timeline;
    std::optional<QString> jobModality;
    std::optional<QString> experienceSummary;
    std::optional<QString> searchOutcome;
    std::optional<QString> candidateNarrative;
    std::optional<bool> needsSponsorship;
    std::optional<bool> compOpen;
    std::optional<qint64> compFloorUsd;
    std::optional<qint64> compTargetUsd;
    std::optional<qint64> missionWeight;
    std::optional<qint64> intensityTolerance;
    std::optional<QList<QString>> companyStagePref;
    std::optional<QList<QString>> companySizePref;
    std::optional<QList<QString>> whyLooking;
    std::optional<QList<QString>> dealbreakers;
    std::optional<QList<QString>> internshipLevels;
    // Per answer, where it came from (which turn, which tool call).
    std::optional<QMap<QString, QJsonObject>> voiceFieldProvenance;
    std::optional<QJsonObject> voicePrefsNormalized;
    // The call's lines, each a map such as {"role": "user", "text": "..."}.
    std::optional<QList<QMap<QString, QString>>> transcript;

    // The normalised answers with the two free-text answers added (trimmed, when not
    // blank) as "experience_summary" and "search_outcome"; nothing when there were no
    // normalised answers and neither text was added.
    std::optional<QJsonObject> mergedVoicePrefsNormalized() const;
};
