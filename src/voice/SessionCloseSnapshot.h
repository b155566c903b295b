#pragma once

#include <QString>

#include <optional>

// The usage report of one voice call, sent when the backend's session is closed. Without a
// minted credential there is no backend session and nothing to close.
struct SessionCloseSnapshot
{
    std::optional<qint64> durationSeconds;
    bool capHit = false;
    std::optional<qint64> toolCallCount;
    // The realtime speech service's id of the call.
    std::optional<QString> azureSessionId;
    std::optional<qint64> inputAudioTokens;
    std::optional<qint64> outputAudioTokens;
    std::optional<qint64> cachedInputTokens;
    std::optional<qint64> textInputTokens;
    std::optional<qint64> textOutputTokens;
    std::optional<qint64> backendSessionId;
    bool mintSucceeded = false;
};
