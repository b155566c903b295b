#pragma once

#include "core/Cancellation.h"
#include "core/Result.h"
#include "voice/SessionCloseSnapshot.h"
#include "voice/VoiceConnectError.h"
#include "voice/VoiceEndpoints.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

class APIClient;

// Everything a voice session asks of the outside besides its peer connection: the
// offer/answer exchange, the backend's telemetry and close calls, and product analytics.
// The live set goes to the shared client; tests put recorders in its place.
struct RealtimeVoiceServices
{
    using SdpExchangeFunction = std::function<QCoro::Task<Result<QString, VoiceConnectError>>(
        QUrl url, QString ephemeralKey, QString offerSdp, CancellationToken token)>;
    using LifecyclePost = std::function<void(QString stage, std::optional<qint64> sessionId,
                                             std::optional<qint64> msSinceMint, std::optional<QJsonObject> metadata)>;
    using ConnectFailurePost = std::function<void(VoiceEndpoints::ConnectFailure failure)>;
    using ObservabilityPost = std::function<void(qint64 sessionId, QJsonArray turnMetrics, QJsonArray routeEvents)>;
    using CloseFunction = std::function<QCoro::Task<bool>(SessionCloseSnapshot snapshot, int maxAttempts,
                                                          std::optional<std::chrono::milliseconds> timeout)>;
    using AnalyticsSink = std::function<void(const QString &event, const QVariantMap &properties)>;

    SdpExchangeFunction exchangeSdp;
    LifecyclePost postLifecycle;
    ConnectFailurePost postConnectFailure;
    ObservabilityPost postObservability;
    CloseFunction closeSession;
    // Onboarding calls' events; they belong on the store's onboarding event path, which the
    // owner of an onboarding call supplies. Without one they are not sent.
    AnalyticsSink onboardingAnalytics;
    AnalyticsSink jobAnalytics;

    // Over the given client (the shared one by default) and the process's analytics, with
    // no onboarding sink.
    static RealtimeVoiceServices live(APIClient *api = nullptr);
};
