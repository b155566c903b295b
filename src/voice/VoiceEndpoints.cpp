/*
 * Builds the JSON bodies of the voice service calls and sends them through APIClient. Each request
 * pairs a pure make...Body function, which can be checked without a network, with a coroutine that
 * posts its result. Optional figures are left out of a body when unknown, so the backend can tell
 * "unknown" from zero. The coroutines take their data by value because their frames may outlive
 * the caller's variables, but the client comes by reference and has to stay alive; only the
 * session close watches for its destruction. That close is also the one call with a retry loop of
 * its own.
 */
#include "voice/VoiceEndpoints.h"

#include "core/ClientPlatform.h"
#include "core/Clock.h"
#include "core/Utf8Prefix.h"
#include "net/BasicResponse.h"

#include <QPointer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcVoiceOnboarding, "app.pellora.desktop.voice-onboarding")

namespace VoiceEndpoints {

namespace {

// Counted in UTF-8 bytes, not characters.
constexpr qsizetype maxErrorMessageBytes = 500;
// Applies to each list on its own: three lists of 50 still go out together.
constexpr qsizetype maxObservabilityEntries = 50;
constexpr std::chrono::milliseconds closeRetryPause{500};

// The trailing slash matters, as endpoint names are appended directly.
const QString voicePath = QStringLiteral("/api/roleseek/voice-onboarding/");

// Sets only the method and body; the remaining options keep the client's defaults, including how a
// 401 is handled.
APIClient::RequestOptions post(QJsonObject body)
{
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = std::move(body);
    return options;
}

// Telemetry that must never end the session: no refresh, no sign-out on a 401.
APIClient::RequestOptions beacon(QJsonObject body)
{
    APIClient::RequestOptions options = post(std::move(body));
    options.retryOnUnauthorized = false;
    options.clearTokensOnUnauthorized = false;
    return options;
}

// Adds the key only when a value is known. A known zero is still written: a duration of 0 gives
// "durationSeconds": 0, while nullopt gives no key at all.
void putIfPresent(QJsonObject &body, const char *key, const std::optional<qint64> &value)
{
    if (value)
        body.insert(QLatin1String(key), *value);
}

// Shared by both token calls. The endpoint and body are moved into the coroutine's frame; a
// failure goes back to the caller unchanged, with no retry added here.
QCoro::Task<Result<RealtimeTokenResponse, APIError>> mint(APIClient &api, QString endpoint, QJsonObject body)
{
    auto call = api.makeRequest<RealtimeTokenResponse>(std::move(endpoint), post(std::move(body)));
    co_return co_await call;
}

} // namespace

QString realtimeTokenEndpoint() { return voicePath + QStringLiteral("realtime-token"); }
QString jobAssistantTokenEndpoint() { return QStringLiteral("/api/roleseek/voice-job-assistant/realtime-token"); }

QJsonObject makeRealtimeTokenBody(const QString &clientVersion)
{
    return QJsonObject{{QStringLiteral("clientVersion"), clientVersion}};
}

QJsonObject makeJobAssistantTokenBody(qint64 jobId, const QString &clientVersion)
{
    return QJsonObject{{QStringLiteral("jobId"), jobId}, {QStringLiteral("clientVersion"), clientVersion}};
}

QCoro::Task<Result<RealtimeTokenResponse, APIError>> fetchRealtimeToken(APIClient &api)
{
    // Not a coroutine itself: the body is built during the call and the task returned is the one
    // from mint().
    return mint(api, realtimeTokenEndpoint(), makeRealtimeTokenBody(ClientPlatform::voiceClientVersion()));
}

QCoro::Task<Result<RealtimeTokenResponse, APIError>> fetchJobAssistantToken(APIClient &api, qint64 jobId)
{
    return mint(api, jobAssistantTokenEndpoint(),
                makeJobAssistantTokenBody(jobId, ClientPlatform::voiceClientVersion()));
}

QJsonObject makeSessionCloseBody(const SessionCloseSnapshot &s)
{
    QJsonObject body{{QStringLiteral("clientVersion"), ClientPlatform::voiceClientVersion()},
                     {QStringLiteral("capHit"), s.capHit}};
    putIfPresent(body, "sessionId", s.backendSessionId);
    putIfPresent(body, "durationSeconds", s.durationSeconds);
    putIfPresent(body, "toolCallCount", s.toolCallCount);
    // Written out by hand because putIfPresent() takes integers only.
    if (s.azureSessionId)
        body.insert(QStringLiteral("azureSessionId"), *s.azureSessionId);
    putIfPresent(body, "inputAudioTokens", s.inputAudioTokens);
    putIfPresent(body, "outputAudioTokens", s.outputAudioTokens);
    putIfPresent(body, "cachedInputTokens", s.cachedInputTokens);
    putIfPresent(body, "textInputTokens", s.textInputTokens);
    putIfPresent(body, "textOutputTokens", s.textOutputTokens);
    return body;
}

// Posts the close until one attempt is delivered, the attempts run out, the token is cancelled or
// the client is destroyed. With maxAttempts 2, a first failure is logged and followed by a pause;
// a second is logged as final and returns false.
QCoro::Task<bool> closeRealtimeSession(APIClient &api, SessionCloseSnapshot snapshot, int maxAttempts,
                                       std::optional<std::chrono::milliseconds> timeout, CancellationToken cancel)
{
    // Without a minted credential the backend never opened a session.
    if (!snapshot.mintSucceeded)
        co_return true;
    // The client may be destroyed while this coroutine is suspended; the guarded pointer then
    // turns null, so it is tested again after each wait before being used.
    QPointer<APIClient> self(&api);
    // Zero or a negative count still gives one attempt.
    const int attempts = std::max(maxAttempts, 1);
    // Built once, so a repeated attempt sends exactly the same figures.
    APIClient::RequestOptions options = post(makeSessionCloseBody(snapshot));
    if (timeout)
        options.timeoutOverrideMs = int(timeout->count());
    options.cancel = cancel;
    // The condition holds no attempt limit; that is checked after a failure, where the last one is
    // logged differently.
    for (int attempt = 1; self && !cancel.isCancelled(); ++attempt) {
        auto call = self->makeRequest<BasicResponse>(voicePath + QStringLiteral("session-close"), options);
        const auto reply = co_await call;
        if (reply.ok()) {
            // Delivered either way; what a refusal means is the backend's to say.
            if (!reply.value().success)
                qCWarning(lcVoiceOnboarding, "Voice realtime session-close answered success false: %s",
                          qUtf8Printable(reply.value().error.value_or(QString())));
            co_return true;
        }
        // Given up by its owner: not a failure of the service, and no attempt follows.
        if (cancel.isCancelled())
            co_return false;
        const QString description = reply.error().errorDescription();
        // With the client gone there is no clock to wait on and nothing to send with, so this
        // counts as the final failure even if attempts remain.
        if (attempt >= attempts || !self) {
            qCCritical(lcVoiceOnboarding, "Voice realtime session-close failed after retry: %s",
                       qUtf8Printable(description));
            co_return false;
        }
        qCCritical(lcVoiceOnboarding, "Voice realtime session-close failed on attempt %d: %s", attempt,
                   qUtf8Printable(description));
        // Both the client and the token can change during the pause; the loop condition tests them
        // before another request starts.
        auto pause = self->clock().sleep(closeRetryPause, cancel);
        co_await pause;
    }
    // Reached when the token was cancelled before the first attempt, or when the token or the
    // client went away during a pause.
    co_return false;
}

// Keeps the lines in spoken order as given. An empty transcript still yields a "transcript" key,
// holding an empty array.
QJsonObject makeVoiceSummaryBody(const QList<TranscriptLine> &transcript, std::optional<qint64> sessionId)
{
    QJsonArray lines;
    for (const TranscriptLine &line : transcript)
        lines.append(QJsonObject{{QStringLiteral("role"), line.role}, {QStringLiteral("text"), line.text}});
    QJsonObject body{{QStringLiteral("transcript"), lines}};
    putIfPresent(body, "sessionId", sessionId);
    return body;
}

QCoro::Task<Result<VoiceSummaryResponse, APIError>> fetchVoiceSummary(APIClient &api, QList<TranscriptLine> transcript,
                                                                      std::optional<qint64> sessionId)
{
    // The body is complete before the first suspension, so the transcript is not read again while
    // the request is under way.
    auto call = api.makeRequest<VoiceSummaryResponse>(voicePath + QStringLiteral("summary"),
                                                      post(makeVoiceSummaryBody(transcript, sessionId)));
    co_return co_await call;
}

QCoro::Task<Result<VoiceSummaryResponse, APIError>> fetchVoiceSummary(APIClient &api, QList<TranscriptLine> transcript,
                                                                      std::optional<qint64> sessionId,
                                                                      CancellationToken cancel)
{
    APIClient::RequestOptions options = post(makeVoiceSummaryBody(transcript, sessionId));
    options.cancel = std::move(cancel);
    auto call = api.makeRequest<VoiceSummaryResponse>(voicePath + QStringLiteral("summary"), std::move(options));
    co_return co_await call;
}

QJsonObject makeVoiceLifecycleBody(const QString &stage, std::optional<qint64> sessionId,
                                   std::optional<qint64> msSinceMint, const std::optional<QJsonObject> &metadata,
                                   const QString &clientVersion)
{
    QJsonObject body{{QStringLiteral("stage"), stage}, {QStringLiteral("clientVersion"), clientVersion}};
    putIfPresent(body, "sessionId", sessionId);
    // A negative span is raised to zero, so -20 is sent as 0; an unknown one stays out of the
    // body.
    if (msSinceMint)
        body.insert(QStringLiteral("msSinceMint"), std::max<qint64>(*msSinceMint, 0));
    // Tests presence, not content: an empty object is still sent as {}.
    if (metadata)
        body.insert(QStringLiteral("metadata"), *metadata);
    return body;
}

QCoro::Task<> postVoiceLifecycleEvent(APIClient &api, QString stage, std::optional<qint64> sessionId,
                                      std::optional<qint64> msSinceMint, std::optional<QJsonObject> metadata,
                                      QString clientVersion)
{
    auto call = api.makeRequest<BasicResponse>(
        voicePath + QStringLiteral("lifecycle-event"),
        beacon(makeVoiceLifecycleBody(stage, sessionId, msSinceMint, metadata, clientVersion)));
    // Awaited only so the frame lives until the request ends; the reply is discarded.
    co_await call;
}

std::optional<QJsonObject> makeVoiceRealtimeObservabilityBody(qint64 sessionId, const QJsonArray &turnMetrics,
                                                              const QJsonArray &routeEvents,
                                                              const QJsonArray &transportStats,
                                                              const QString &clientVersion)
{
    if (turnMetrics.isEmpty() && routeEvents.isEmpty() && transportStats.isEmpty())
        return std::nullopt;
    // One list over the limit rejects the whole batch instead of being shortened: 51 turn metrics
    // block the route events too.
    if (turnMetrics.size() > maxObservabilityEntries || routeEvents.size() > maxObservabilityEntries
        || transportStats.size() > maxObservabilityEntries)
        return std::nullopt;
    return QJsonObject{{QStringLiteral("sessionId"), sessionId},
                       {QStringLiteral("turnMetrics"), turnMetrics},
                       {QStringLiteral("routeEvents"), routeEvents},
                       {QStringLiteral("transportStats"), transportStats},
                       {QStringLiteral("clientVersion"), clientVersion}};
}

QCoro::Task<bool> postVoiceRealtimeObservability(APIClient &api, qint64 sessionId, QJsonArray turnMetrics,
                                                 QJsonArray routeEvents, QJsonArray transportStats,
                                                 QString clientVersion)
{
    const auto body =
        makeVoiceRealtimeObservabilityBody(sessionId, turnMetrics, routeEvents, transportStats, clientVersion);
    // No body can mean nothing to send or too much, so the lists are tested again: all empty
    // returns true, an oversized one false.
    if (!body)
        co_return turnMetrics.isEmpty() && routeEvents.isEmpty() && transportStats.isEmpty();
    APIClient::DataRequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = *body;
    // Only the sign-out is switched off here; unlike beacon(), nothing is set about retrying after
    // a 401.
    options.clearTokensOnUnauthorized = false;
    auto call = api.makeDataRequest(voicePath + QStringLiteral("realtime-observability"), std::move(options));
    const auto reply = co_await call;
    co_return reply.ok();
}

// The failure kind, attempt index and client version are always present; the other keys appear
// only when known.
QJsonObject makeVoiceConnectFailureBody(const ConnectFailure &f)
{
    QJsonObject body{{QStringLiteral("lastFailureKind"), f.lastFailureKind},
                     {QStringLiteral("attemptIndex"), f.attemptIndex},
                     {QStringLiteral("clientVersion"), f.clientVersion}};
    putIfPresent(body, "sessionId", f.sessionId);
    if (f.lastStage)
        body.insert(QStringLiteral("lastStage"), *f.lastStage);
    // The cut can leave fewer than 500 characters: 300 letters "é" take 600 bytes, so 250 of them
    // remain.
    if (f.errorMessage)
        body.insert(QStringLiteral("errorMessage"), Utf8Prefix::of(*f.errorMessage, maxErrorMessageBytes));
    if (f.msSinceMint)
        body.insert(QStringLiteral("msSinceMint"), std::max<qint64>(*f.msSinceMint, 0));
    return body;
}

QCoro::Task<> postVoiceConnectFailure(APIClient &api, ConnectFailure failure)
{
    auto call = api.makeRequest<BasicResponse>(voicePath + QStringLiteral("connect-failure"),
                                               beacon(makeVoiceConnectFailureBody(failure)));
    const auto reply = co_await call;
    // An error that reports isStale() is dropped without a log line. The ok() test comes first
    // because error() is meaningful only for a failed reply.
    if (!reply.ok() && !reply.error().isStale())
        qCCritical(lcVoiceOnboarding, "Voice connect-failure beacon failed: %s",
                   qUtf8Printable(reply.error().errorDescription()));
}

} // namespace VoiceEndpoints
