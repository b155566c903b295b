/*
 * Merges the two free-text answers into a copy of the normalised ones, leaving the struct
 * unchanged; a non-blank text replaces a value already under its key.
 */
#include "voice/VoiceOnboardingAnswers.h"

std::optional<QJsonObject> VoiceOnboardingAnswers::mergedVoicePrefsNormalized() const
{
    QJsonObject merged = voicePrefsNormalized.value_or(QJsonObject());
    bool added = false;
    const auto addTrimmed = [&](const char *key, const std::optional<QString> &text) {
        const QString trimmed = text.value_or(QString()).trimmed();
        if (trimmed.isEmpty())
            return;
        merged.insert(QLatin1String(key), trimmed);
        added = true;
    };
    addTrimmed("experience_summary", experienceSummary);
    addTrimmed("search_outcome", searchOutcome);
    // Normalised answers that were given but are empty still come back, as an empty object.
    if (!voicePrefsNormalized && !added)
        return std::nullopt;
    return merged;
}
