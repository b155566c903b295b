#pragma once

#include "net/APIError.h"
#include "voice/VoiceFailureKind.h"

#include <QString>

#include <optional>

// Why one connect attempt of a voice call failed: the credential mint (the backend's
// error), the offer/answer exchange with the speech service, the peer connection, a
// misconfigured address, or the network. It knows what the user is told and how the
// failure counts for the retry.
struct VoiceConnectError
{
    enum class Source {
        Api,
        SdpExchangeFailed,
        PeerConnectionFailed,
        BadWebrtcUrl,
        Network,
        Other,
    };

    Source source = Source::Other;
    std::optional<APIError> api;
    // HTTP status of a failed exchange: -1 no HTTP answer, 0 empty or undecodable answer.
    int status = 0;
    // QNetworkReply::NetworkError of a network failure.
    int networkError = 0;
    QString description;

    static VoiceConnectError fromApi(APIError error);
    static VoiceConnectError sdpExchangeFailed(int status);
    static VoiceConnectError peerConnectionFailed(QString detail = {});
    static VoiceConnectError badWebrtcUrl();
    static VoiceConnectError network(int networkError, QString description);
    static VoiceConnectError other(QString description);

    // The text shown to the user.
    QString userMessage() const;
    // A short name of the failure for the log.
    QString typeName() const;
    VoiceFailureKind failureKind() const;
};
