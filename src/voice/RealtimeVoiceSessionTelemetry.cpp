// A call's lifecycle stages (to the backend when it knows them, else to product
// analytics), its connection milestones, the close snapshot and background closes.
#include "voice/RealtimeVoiceSession.h"

#include "core/Clock.h"
#include "voice/VoiceLifecycleTelemetry.h"

#include <algorithm>

// Gives the milliseconds since the mint returned, never below 0, or no value before a mint; the
// stages and milestones below are stamped with it. emitLifecycle sends a stage to the backend if
// VoiceLifecycleTelemetry maps it to a backend name, and otherwise to
// trackClientOnlyLifecycleStage, which picks onboarding or job analytics. Connection milestones go
// straight to analytics. The close snapshot copies the call's counters, so that a close can
// outlive the state it describes.
std::optional<qint64> RealtimeVoiceSession::msSinceMint(const std::optional<QDateTime> &receivedAt) const
{
    if (!m_mintReturnedAt)
        return std::nullopt;
    const QDateTime at = receivedAt.value_or(m_clock.now());
    return std::max<qint64>(m_mintReturnedAt->msecsTo(at), 0);
}

// A value of -1 in the log means that no mint has returned.
qint64 RealtimeVoiceSession::msSinceMintForLog() const
{
    return msSinceMint().value_or(-1);
}

void RealtimeVoiceSession::emitLifecycle(const QString &stage, const std::optional<QJsonObject> &metadata)
{
    // Recorded for every stage, wherever it is sent, as failure reports quote the last one.
    m_lastLifecycleStage = stage;
    const std::optional<qint64> sessionId = m_backendSessionId;
    const std::optional<qint64> ms = msSinceMint();
    const auto filtered = VoiceLifecycleTelemetry::filterMetadata(metadata, shouldEmitOnboardingTelemetry());
    const auto backend = VoiceLifecycleTelemetry::backendStage(stage);
    if (!backend) {
        trackClientOnlyLifecycleStage(stage, filtered, sessionId, ms);
        return;
    }
    QJsonObject body = filtered.value_or(QJsonObject{});
    // When the backend knows the stage under another name, the client's name travels along as
    // clientStage, unless the metadata already has that key.
    if (*backend != stage && !body.contains(QStringLiteral("clientStage")))
        body.insert(QStringLiteral("clientStage"), stage);
    if (m_services.postLifecycle)
        m_services.postLifecycle(*backend, sessionId, ms, body.isEmpty() ? std::nullopt : std::optional<QJsonObject>(body));
}

void RealtimeVoiceSession::trackClientOnlyLifecycleStage(const QString &stage, const std::optional<QJsonObject> &metadata,
                                                         std::optional<qint64> sessionId, std::optional<qint64> ms)
{
    QVariantMap properties{{QStringLiteral("client_stage"), stage}};
    if (sessionId)
        properties.insert(QStringLiteral("voice_session_id"), *sessionId);
    if (ms)
        properties.insert(QStringLiteral("ms_since_mint"), *ms);
    // closeRealtimeSessionInBackground calls this method directly with unfiltered metadata, so the
    // filter is needed here as well. The prefix keeps metadata apart from the method's own keys:
    // "source" becomes "meta_source".
    if (const auto filtered = VoiceLifecycleTelemetry::filterMetadata(metadata, shouldEmitOnboardingTelemetry()))
        for (auto it = filtered->begin(); it != filtered->end(); ++it)
            properties.insert(QStringLiteral("meta_") + it.key(), it.value().toVariant());
    // An onboarding call returns here even if its analytics callback is unset, so it is never
    // counted as a job event.
    if (shouldEmitOnboardingTelemetry()) {
        if (m_services.onboardingAnalytics)
            m_services.onboardingAnalytics(QStringLiteral("onboarding_voice_client_stage"), properties);
        return;
    }
    properties.insert(QStringLiteral("job_id"), m_config.jobId);
    if (m_services.jobAnalytics)
        m_services.jobAnalytics(QStringLiteral("job_voice_client_stage"), properties);
}

void RealtimeVoiceSession::trackVoiceConnectionEvent(const QString &event)
{
    QVariantMap properties;
    if (m_backendSessionId)
        properties.insert(QStringLiteral("voice_session_id"), *m_backendSessionId);
    if (const auto ms = msSinceMint())
        properties.insert(QStringLiteral("ms_since_mint"), *ms);
    if (shouldEmitOnboardingTelemetry()) {
        if (m_services.onboardingAnalytics)
            m_services.onboardingAnalytics(event, properties);
        return;
    }
    properties.insert(QStringLiteral("job_id"), m_config.jobId);
    // Callers pass the onboarding names. For job calls two of them have a counterpart, and any
    // other event goes out under a general name with the original in connection_event.
    QString name;
    if (event == u"onboarding_voice_call_connected") {
        name = QStringLiteral("job_voice_call_connected");
    } else if (event == u"onboarding_voice_first_audio") {
        name = QStringLiteral("job_voice_first_audio");
    } else {
        name = QStringLiteral("job_voice_connection_event");
        properties.insert(QStringLiteral("connection_event"), event);
    }
    if (m_services.jobAnalytics)
        m_services.jobAnalytics(name, properties);
}

// The duration stays unset if the call never started, and the tool call count stays unset at 0.
SessionCloseSnapshot RealtimeVoiceSession::sessionCloseSnapshot() const
{
    SessionCloseSnapshot s;
    if (m_callStartedAt)
        s.durationSeconds = std::max<qint64>(m_callStartedAt->secsTo(m_clock.now()), 0);
    s.capHit = m_capWasHit;
    if (m_toolCallCount >= 1)
        s.toolCallCount = m_toolCallCount;
    s.azureSessionId = m_azureSessionId;
    s.inputAudioTokens = m_usage.inputAudioTokens;
    s.outputAudioTokens = m_usage.outputAudioTokens;
    s.cachedInputTokens = m_usage.cachedInputTokens;
    s.textInputTokens = m_usage.textInputTokens;
    s.textOutputTokens = m_usage.textOutputTokens;
    s.backendSessionId = m_backendSessionId;
    s.mintSucceeded = m_mintSucceeded;
    return s;
}

void RealtimeVoiceSession::closeRealtimeSessionInBackground(SessionCloseSnapshot snapshot, QString failureStage,
                                                            QString failureSource)
{
    // The close function is passed as a copy, so the coroutine does not depend on m_services if
    // the session is destroyed during the close. The session is needed only to report a failure.
    [](QPointer<RealtimeVoiceSession> self, RealtimeVoiceServices::CloseFunction close, SessionCloseSnapshot snapshot,
       QString failureStage, QString failureSource) -> QCoro::Task<> {
        auto closing = close(snapshot, 2, std::nullopt);
        const bool confirmed = co_await closing;
        if (confirmed || !self)
            co_return;
        // The session id comes from the snapshot because m_backendSessionId may belong to a newer
        // attempt by now, and the time since mint is left out for the same reason. Bypassing
        // emitLifecycle also leaves m_lastLifecycleStage untouched by this late event.
        self->trackClientOnlyLifecycleStage(failureStage, QJsonObject{{QStringLiteral("source"), failureSource}},
                                            snapshot.backendSessionId, std::nullopt);
    }(QPointer<RealtimeVoiceSession>(this), m_services.closeSession, std::move(snapshot), std::move(failureStage),
      std::move(failureSource));
}
