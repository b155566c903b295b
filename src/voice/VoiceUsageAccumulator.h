#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// The token usage of one call, from the "usage" objects of its completed responses.
//
// Each response reports the usage of that response alone, so the call's usage is their
// sum (keeping only the largest figure would under-report every call of more than one
// response).
struct VoiceUsageAccumulator
{
    std::optional<qint64> inputAudioTokens;
    std::optional<qint64> outputAudioTokens;
    std::optional<qint64> cachedInputTokens;
    std::optional<qint64> textInputTokens;
    std::optional<qint64> textOutputTokens;

    void absorb(const QJsonObject &usage);
    void reset() { *this = VoiceUsageAccumulator{}; }
    bool operator==(const VoiceUsageAccumulator &) const = default;

    // An integer, a number cut toward zero, or a decimal string with an optional sign.
    static std::optional<qint64> intValue(const QJsonValue &value);
};
