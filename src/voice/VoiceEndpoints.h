#pragma once

#include "net/APIClient.h"
#include "voice/RealtimeTokenResponse.h"
#include "voice/SessionCloseSnapshot.h"
#include "voice/VoiceSummaryResponse.h"

#include <QJsonArray>
#include <QLoggingCategory>

#include <chrono>

Q_DECLARE_LOGGING_CATEGORY(lcVoiceOnboarding)

// The voice service calls: the two credential mints, the session close, the post-call
// summary and three telemetry beacons. The mints and the summary hand their failures to
// the caller; the close reports whether it got through; the beacons never fail their caller.
//
// The beacons are fire and forget: the caller starts one and drops its task (QCoro tasks
// run from the start and keep their frame until done), so nothing waits for it. The lifecycle and connect-failure beacons never refresh the token or sign out on
// a 401: a telemetry line must not end the user's session.
namespace VoiceEndpoints {

QString realtimeTokenEndpoint();
QString jobAssistantTokenEndpoint();

// {"clientVersion": version}
QJsonObject makeRealtimeTokenBody(const QString &clientVersion);
// {"jobId": id, "clientVersion": version}
QJsonObject makeJobAssistantTokenBody(qint64 jobId, const QString &clientVersion);

QCoro::Task<Result<RealtimeTokenResponse, APIError>> fetchRealtimeToken(APIClient &api);
QCoro::Task<Result<RealtimeTokenResponse, APIError>> fetchJobAssistantToken(APIClient &api, qint64 jobId);

// The close body: "clientVersion" and "capHit", then each usage figure that is known.
QJsonObject makeSessionCloseBody(const SessionCloseSnapshot &snapshot);
// True once a close was delivered (any decoded reply), or when no credential was minted
// and there is nothing to close. Tries `maxAttempts` times (at least once), 0.5 s apart
// on the client's clock; `timeout` bounds each attempt. Cancelling `cancel` aborts the
// request on the wire and ends the close unconfirmed, with no further attempt.
QCoro::Task<bool> closeRealtimeSession(APIClient &api, SessionCloseSnapshot snapshot, int maxAttempts = 2,
                                       std::optional<std::chrono::milliseconds> timeout = std::nullopt,
                                       CancellationToken cancel = CancellationToken::none());

struct TranscriptLine
{
    QString role;
    QString text;
};
QJsonObject makeVoiceSummaryBody(const QList<TranscriptLine> &transcript, std::optional<qint64> sessionId);
QCoro::Task<Result<VoiceSummaryResponse, APIError>> fetchVoiceSummary(APIClient &api, QList<TranscriptLine> transcript,
                                                                      std::optional<qint64> sessionId);
// The same, aborted when `cancel` fires (ending as a cancelled transport error).
QCoro::Task<Result<VoiceSummaryResponse, APIError>> fetchVoiceSummary(APIClient &api, QList<TranscriptLine> transcript,
                                                                      std::optional<qint64> sessionId,
                                                                      CancellationToken cancel);

QJsonObject makeVoiceLifecycleBody(const QString &stage, std::optional<qint64> sessionId,
                                   std::optional<qint64> msSinceMint, const std::optional<QJsonObject> &metadata,
                                   const QString &clientVersion);
// Failures are dropped without a trace.
QCoro::Task<> postVoiceLifecycleEvent(APIClient &api, QString stage, std::optional<qint64> sessionId,
                             std::optional<qint64> msSinceMint, std::optional<QJsonObject> metadata,
                             QString clientVersion);

// Nothing when all three lists are empty or any holds more than 50 entries.
std::optional<QJsonObject> makeVoiceRealtimeObservabilityBody(qint64 sessionId, const QJsonArray &turnMetrics,
                                                              const QJsonArray &routeEvents,
                                                              const QJsonArray &transportStats,
                                                              const QString &clientVersion);
// True when sent and answered with 2xx, or when there was nothing to send; false when a
// list was over its limit or the request failed.
QCoro::Task<bool> postVoiceRealtimeObservability(APIClient &api, qint64 sessionId, QJsonArray turnMetrics,
                                                 QJsonArray routeEvents, QJsonArray transportStats,
                                                 QString clientVersion);

struct ConnectFailure
{
    std::optional<qint64> sessionId;
    QString lastFailureKind;
    int attemptIndex = 0;
    std::optional<QString> lastStage;
    std::optional<QString> errorMessage;
    std::optional<qint64> msSinceMint;
    QString clientVersion;
};
// The error message is cut to 500 UTF-8 bytes on a character boundary.
QJsonObject makeVoiceConnectFailureBody(const ConnectFailure &failure);
// A failure is logged and dropped.
QCoro::Task<> postVoiceConnectFailure(APIClient &api, ConnectFailure failure);

} // namespace VoiceEndpoints
