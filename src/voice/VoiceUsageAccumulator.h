#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// The token usage of one call, from the "usage" objects of its completed responses.
//
// The backend reads each counter as the largest count any response of the call reported,
// never a sum: a later, smaller figure changes nothing. A count that is negative or not a
// number is ignored, so a counter never goes down and never below zero.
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
