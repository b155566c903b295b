#pragma once

#include "voice/VoiceOnboardingAnswers.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// How the agent's "fill_fields" arguments become voice answers: each key read by its own
// rule, values that do not fit ignored without a word, the latest call winning per field.
// Also the tests of whether a call captured anything worth saving.
namespace VoiceFieldFill {

inline const QString clientVersionV3 = QStringLiteral("macos-voice-v3-build139");

// Applies one call's arguments. `savedModality` is the saved preferences' modality raw
// value, which decides the internship levels when the answers name no modality.
void apply(VoiceOnboardingAnswers &answers, const QJsonObject &arguments, const QString &savedModality);

// The dream companies named in one call's arguments, normalised.
QStringList dreamCompanyNames(const QJsonObject &arguments);
// The dream companies recorded in the answers' normalised extras.
QStringList dreamCompanies(const VoiceOnboardingAnswers &answers);
// The answers with "dream_companies" set in their normalised extras.
void setDreamCompanies(VoiceOnboardingAnswers &answers, const QStringList &names);

bool hasCapturedVoiceAnswers(const VoiceOnboardingAnswers &answers, const QStringList &capturedDreamCompanyNames);

// Readers of single values.
std::optional<qint64> intFrom(const QJsonValue &value);
QStringList stringList(const QJsonValue &value);

} // namespace VoiceFieldFill
