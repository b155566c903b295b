#pragma once

#include <QString>

#include <optional>

// Why a voice call failed, as the backend's failure report names it. The first three are
// worth another connect attempt; the rest end the call.
enum class VoiceFailureKind {
    RateLimit,
    UpstreamUnavailable,
    NetworkUnreachable,
    OtherServer,
    OtherClient,
    MidCallDisconnect,
    Generic,
};

namespace VoiceFailureKinds {

// "rateLimit", "upstreamUnavailable", … (the case names, as the backend knows them).
QString rawValue(VoiceFailureKind kind);
// Exactly the seven raw values, case-sensitive.
std::optional<VoiceFailureKind> fromRaw(const QString &raw);
bool isRetryable(VoiceFailureKind kind);
// The failure kind of an HTTP status: 429 rate limit, 5xx upstream, other 4xx server,
// anything else (also -1 and 0) generic.
VoiceFailureKind forStatus(int status);

} // namespace VoiceFailureKinds
