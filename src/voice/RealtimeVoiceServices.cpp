/*
 * Builds the live set of functions through which a voice session reaches the network and
 * analytics. The backend functions hold a guarded pointer to the API client and turn into no-ops
 * once it is gone, so a set may outlive its client. The offer/answer exchange does not use that
 * client: it runs over one network manager kept for the process.
 */
#include "voice/RealtimeVoiceServices.h"

#include "analytics/AnalyticsService.h"
#include "core/ClientPlatform.h"
#include "net/APIClient.h"
#include "voice/SdpExchange.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// The offer/answer session of the process: made once, on the main thread.
QNetworkAccessManager *sdpSession()
{
    // The guarded pointer turns null when the manager is deleted, so a later call makes a new one
    // instead of returning a dangling pointer.
    static QPointer<QNetworkAccessManager> session;
    if (!session)
        session = SdpExchange::makeSession(QCoreApplication::instance());
    return session;
}

} // namespace

RealtimeVoiceServices RealtimeVoiceServices::live(APIClient *client)
{
    QPointer<APIClient> api(client ? client : &APIClient::shared());
    RealtimeVoiceServices services;
    services.exchangeSdp = [](QUrl url, QString key, QString offer, CancellationToken token) {
        return SdpExchange::exchange(sdpSession(), std::move(url), std::move(key), std::move(offer), std::move(token));
    };
    services.postLifecycle = [api](QString stage, std::optional<qint64> sessionId, std::optional<qint64> ms,
                                   std::optional<QJsonObject> metadata) {
        // The result of the post is dropped: the session neither waits for it nor learns whether
        // it arrived.
        if (api)
            (void)VoiceEndpoints::postVoiceLifecycleEvent(*api, std::move(stage), sessionId, ms, std::move(metadata),
                                                          ClientPlatform::voiceClientVersion());
    };
    services.postConnectFailure = [api](VoiceEndpoints::ConnectFailure failure) {
        if (api)
            (void)VoiceEndpoints::postVoiceConnectFailure(*api, std::move(failure));
    };
    services.postObservability = [api](qint64 sessionId, QJsonArray turnMetrics, QJsonArray routeEvents) {
        if (api)
            (void)VoiceEndpoints::postVoiceRealtimeObservability(*api, sessionId, std::move(turnMetrics),
                                                                 std::move(routeEvents), QJsonArray(),
                                                                 ClientPlatform::voiceClientVersion());
    };
    services.closeSession = [api](SessionCloseSnapshot snapshot, int maxAttempts,
                                  std::optional<std::chrono::milliseconds> timeout) -> QCoro::Task<bool> {
        // With the client gone the close cannot be sent. The caller still gets a task to await,
        // and its false counts as not confirmed.
        if (!api)
            return []() -> QCoro::Task<bool> { co_return false; }();
        return VoiceEndpoints::closeRealtimeSession(*api, std::move(snapshot), maxAttempts, timeout);
    };
    // No onboarding sink: an onboarding event carries the store's onboarding context, which
    // this folder cannot reach. The onboarding call fills it in (voiceonboarding/VoiceCall).
    services.jobAnalytics = [](const QString &event, const QVariantMap &properties) {
        AnalyticsService::shared().track(event, properties);
    };
    return services;
}
