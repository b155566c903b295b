/*
 * Decodes the backend's token reply and prints a token for logs with its key masked. One reader
 * walks over the fields, and its verdict at the end decides whether a token comes back at all.
 */
#include "voice/RealtimeTokenResponse.h"

#include "net/APIResponses.h"

std::optional<RealtimeTokenResponse> RealtimeTokenResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    RealtimeTokenResponse token;
    token.success = r.required<bool>(u"success");
    token.ephemeralKey = r.required<QString>(u"ephemeralKey");
    token.webrtcUrl = r.required<QString>(u"webrtcUrl");
    token.model = r.required<QString>(u"model");
    token.expiresAt = r.required<QString>(u"expiresAt");
    token.agentVersion = r.required<QString>(u"agentVersion");
    token.sessionId = r.optional<qint64>(u"sessionId");
    // Asked once, after the last read, so a failed read yields no token instead of a half-filled
    // one.
    if (!r.ok())
        return std::nullopt;
    return token;
}

QDebug operator<<(QDebug debug, const RealtimeTokenResponse &token)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "RealtimeTokenResponse(model=" << token.model << ", sessionId="
                    << (token.sessionId ? QString::number(*token.sessionId) : QStringLiteral("none"))
                    << ", ephemeralKey=<redacted>)";
    return debug;
}
