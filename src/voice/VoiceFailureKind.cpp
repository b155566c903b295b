/*
 * Turns voice failure kinds into their wire text and back through one table, and sorts them by
 * whether another connect attempt makes sense. An HTTP status gets its kind from forStatus, and
 * that kind can go on to isRetryable: 503 becomes UpstreamUnavailable, which is retryable, while
 * 404 becomes OtherServer, which is not.
 */
#include "voice/VoiceFailureKind.h"

#include <array>
#include <utility>

namespace VoiceFailureKinds {

namespace {

constexpr std::array<std::pair<VoiceFailureKind, const char *>, 7> names{{
    {VoiceFailureKind::RateLimit, "rateLimit"},
    {VoiceFailureKind::UpstreamUnavailable, "upstreamUnavailable"},
    {VoiceFailureKind::NetworkUnreachable, "networkUnreachable"},
    {VoiceFailureKind::OtherServer, "otherServer"},
    {VoiceFailureKind::OtherClient, "otherClient"},
    {VoiceFailureKind::MidCallDisconnect, "midCallDisconnect"},
    {VoiceFailureKind::Generic, "generic"},
}};

} // namespace

QString rawValue(VoiceFailureKind kind)
{
    for (const auto &[k, name] : names)
        if (k == kind)
            return QString::fromLatin1(name);
    // Reached only by a value outside the table, such as a cast integer; the text is still one
    // that fromRaw accepts.
    return QStringLiteral("generic");
}

std::optional<VoiceFailureKind> fromRaw(const QString &raw)
{
    for (const auto &[k, name] : names)
        if (raw == QLatin1String(name))
            return k;
    return std::nullopt;
}

bool isRetryable(VoiceFailureKind kind)
{
    return kind == VoiceFailureKind::RateLimit || kind == VoiceFailureKind::UpstreamUnavailable
        || kind == VoiceFailureKind::NetworkUnreachable;
}

VoiceFailureKind forStatus(int status)
{
    // Tested before the 4xx range, which would otherwise make 429 a non-retryable OtherServer.
    if (status == 429)
        return VoiceFailureKind::RateLimit;
    if (status >= 500 && status <= 599)
        return VoiceFailureKind::UpstreamUnavailable;
    if (status >= 400 && status <= 499)
        return VoiceFailureKind::OtherServer;
    return VoiceFailureKind::Generic;
}

} // namespace VoiceFailureKinds
