/*
 * Builds a connect error through one factory per cause, then answers what the user reads, what the
 * log calls it and which failure kind it counts as. Each factory fills only the fields its cause
 * needs and leaves the rest at their defaults, so source must be checked before status,
 * networkError or api means anything. The three readers switch on source separately: a new cause
 * needs a case in each, or it gets the generic ending.
 */
#include "voice/VoiceConnectError.h"

#include <QNetworkReply>

VoiceConnectError VoiceConnectError::fromApi(APIError error)
{
    VoiceConnectError e;
    e.source = Source::Api;
    // Read before the move on the next line, which leaves error in an unspecified state.
    e.description = error.errorDescription();
    e.api = std::move(error);
    return e;
}

VoiceConnectError VoiceConnectError::sdpExchangeFailed(int status)
{
    VoiceConnectError e;
    e.source = Source::SdpExchangeFailed;
    e.status = status;
    return e;
}

VoiceConnectError VoiceConnectError::peerConnectionFailed(QString detail)
{
    VoiceConnectError e;
    e.source = Source::PeerConnectionFailed;
    // Kept on the object only: userMessage() answers this source with a fixed sentence and ignores
    // the detail.
    e.description = std::move(detail);
    return e;
}

VoiceConnectError VoiceConnectError::badWebrtcUrl()
{
    VoiceConnectError e;
    e.source = Source::BadWebrtcUrl;
    return e;
}

VoiceConnectError VoiceConnectError::network(int networkError, QString description)
{
    VoiceConnectError e;
    e.source = Source::Network;
    e.networkError = networkError;
    e.description = std::move(description);
    return e;
}

VoiceConnectError VoiceConnectError::other(QString description)
{
    VoiceConnectError e;
    e.source = Source::Other;
    e.description = std::move(description);
    return e;
}

QString VoiceConnectError::userMessage() const
{
    switch (source) {
    case Source::SdpExchangeFailed:
        // A status of 503 reads "Voice handshake failed (503)."
        return QStringLiteral("Voice handshake failed (%1).").arg(status);
    case Source::PeerConnectionFailed:
        return QStringLiteral("Could not start the voice connection.");
    case Source::BadWebrtcUrl:
        return QStringLiteral("Voice connection was misconfigured.");
    case Source::Api:
    case Source::Network:
    case Source::Other:
        break;
    }
    // Api, Network and Other end here and show their own description; the fixed sentence covers an
    // empty one.
    return description.isEmpty() ? QStringLiteral("The voice connection failed.") : description;
}

QString VoiceConnectError::typeName() const
{
    switch (source) {
    case Source::Api: return QStringLiteral("APIError");
    case Source::SdpExchangeFailed: return QStringLiteral("SessionError.sdpExchangeFailed");
    case Source::PeerConnectionFailed: return QStringLiteral("SessionError.peerConnectionFailed");
    case Source::BadWebrtcUrl: return QStringLiteral("SessionError.badWebrtcURL");
    case Source::Network: return QStringLiteral("NetworkError");
    case Source::Other: break;
    }
    return QStringLiteral("Error");
}

namespace {

// Failures that say the network (or the host) could not be reached in time.
bool isUnreachable(int networkError)
{
    switch (networkError) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // a transfer time-out ends this way
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    // A failure such as SslHandshakeFailedError ends here: the host was reached, so it does not
    // count as unreachable.
    default:
        return false;
    }
}

// Sorts a backend error by who is at fault. Only the first group looks at the HTTP status;
// maintenance, the action limit and a refused sign-in count as server-side whatever their status.
VoiceFailureKind apiKind(const APIError &error)
{
    switch (error.kind()) {
    case APIError::Kind::ServerError:
    case APIError::Kind::ServerErrorDetailed:
    case APIError::Kind::PelloraAccess:
        return VoiceFailureKinds::forStatus(error.statusCode());
    case APIError::Kind::Maintenance:
    case APIError::Kind::MonthlyActionLimit:
    case APIError::Kind::Unauthorized:
        return VoiceFailureKind::OtherServer;
    case APIError::Kind::InvalidURL:
    case APIError::Kind::InvalidResponse:
    case APIError::Kind::DecodingError:
        return VoiceFailureKind::OtherClient;
    case APIError::Kind::Transport:
        // Same test as for Source::Network in failureKind(), so a TimeoutError gives
        // NetworkUnreachable by either route.
        return isUnreachable(error.networkError()) ? VoiceFailureKind::NetworkUnreachable : VoiceFailureKind::Generic;
    default:
        return VoiceFailureKind::Generic;
    }
}

} // namespace

VoiceFailureKind VoiceConnectError::failureKind() const
{
    switch (source) {
    case Source::Api:
        // fromApi() always sets api; the fallback covers an object filled in by hand without one.
        return api ? apiKind(*api) : VoiceFailureKind::Generic;
    case Source::SdpExchangeFailed:
        return VoiceFailureKinds::forStatus(status);
    case Source::PeerConnectionFailed:
    case Source::BadWebrtcUrl:
        return VoiceFailureKind::OtherClient;
    case Source::Network:
        return isUnreachable(networkError) ? VoiceFailureKind::NetworkUnreachable : VoiceFailureKind::Generic;
    case Source::Other:
        break;
    }
    return VoiceFailureKind::Generic;
}
