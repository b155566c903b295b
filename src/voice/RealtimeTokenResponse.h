#pragma once

#include <QDebug>
#include <QJsonObject>
#include <QString>

#include <optional>

// The short-lived credential of one voice call, minted by the backend: the bearer key for
// the realtime speech service, where to send the offer, the model, and the backend's id of
// the session. The key is a secret: it lives in memory for the call only and is never
// logged, cached or written (printing the record shows no key).
struct RealtimeTokenResponse
{
    bool success = false;
    QString ephemeralKey;
    QString webrtcUrl;
    QString model;
    QString expiresAt;
    QString agentVersion;
    std::optional<qint64> sessionId;

    static std::optional<RealtimeTokenResponse> fromJson(const QJsonObject &object);
};

QDebug operator<<(QDebug debug, const RealtimeTokenResponse &token);
