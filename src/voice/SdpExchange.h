#pragma once

#include "core/Cancellation.h"
#include "core/Result.h"
#include "voice/VoiceConnectError.h"
#include "voice/VoiceOfferPolicy.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// The offer/answer exchange with the realtime speech service: the offer is POSTed to the
// credential's address with the credential as bearer, and the answer's SDP comes back.
// It goes out on a plain session of its own: none of the backend client's headers, no
// backend token, no cookies, no cache.
namespace SdpExchange {

// The answer endpoint: the credential's address with "model" appended to its query (its
// own items kept in order). The credential is a secret, so it only ever goes where the
// policy permits (https, certificates checked; loopback only beside a loopback backend).
// Nothing (misconfigured) otherwise. Without a policy, the process's.
std::optional<QUrl> answerUrl(const QString &webrtcUrl, const QString &model, const VoiceOfferPolicy &policy);
std::optional<QUrl> answerUrl(const QString &webrtcUrl, const QString &model);

// Counts the "a=candidate" lines of an SDP text.
int candidateCount(const QString &sdp);

// POSTs the offer and returns the answer text. A 2xx with an empty body fails with status
// 0; other statuses fail with their number; no answer at all is a network failure. The
// whole exchange is bounded at 20 s. Cancelling the token aborts it. An address the
// policy refuses fails as misconfigured before anything is sent.
QCoro::Task<Result<QString, VoiceConnectError>> exchange(QNetworkAccessManager *session, QUrl url,
                                                         QString ephemeralKey, QString offerSdp,
                                                         CancellationToken token, VoiceOfferPolicy policy);
QCoro::Task<Result<QString, VoiceConnectError>> exchange(QNetworkAccessManager *session, QUrl url,
                                                         QString ephemeralKey, QString offerSdp,
                                                         CancellationToken token);

// The session the exchange uses: no cookies, no redirects followed, no cache.
QNetworkAccessManager *makeSession(QObject *parent);

} // namespace SdpExchange
