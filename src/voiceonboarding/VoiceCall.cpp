/*
 * Puts a realtime voice session behind the VoiceCall interface. The factories fill in the services
 * and the analytics sink the caller left out, then move configuration and dependencies into the
 * session. From then on calls are forwarded to it, and its state, speaking and topic signals are
 * passed on.
 */
#include "voiceonboarding/VoiceCall.h"

#include "state/AppState.h"

#include <QPointer>

namespace {

class LiveVoiceCall final : public VoiceCall
{
public:
    LiveVoiceCall(RealtimeVoiceSession::Config config, RealtimeVoiceSession::Dependencies dependencies)
        : m_session(std::move(config), std::move(dependencies))
    {
        // Signals are chained to this object's own, so a listener connects to the call and needs
        // no access to the session, which lives and dies with it.
        connect(&m_session, &RealtimeVoiceSession::stateChanged, this, &VoiceCall::stateChanged);
        connect(&m_session, &RealtimeVoiceSession::agentSpeakingChanged, this, &VoiceCall::agentSpeakingChanged);
        connect(&m_session, &RealtimeVoiceSession::currentTopicChanged, this, &VoiceCall::currentTopicChanged);
    }

    void start() override { m_session.start(); }
    void end(EndReason reason) override { m_session.end(reason); }
    void setMicMuted(bool muted) override { m_session.setMicMuted(muted); }
    SessionCloseSnapshot sessionCloseSnapshot() const override { return m_session.sessionCloseSnapshot(); }
    State state() const override { return m_session.state(); }
    bool agentSpeaking() const override { return m_session.agentSpeaking(); }
    std::optional<QString> currentTopic() const override { return m_session.currentTopic(); }
    QList<VoiceCloseoutCheck::Line> transcript() const override { return m_session.transcript(); }
    void setDelegate(RealtimeVoiceSessionDelegate *delegate) override { m_session.setDelegate(delegate); }

private:
    RealtimeVoiceSession m_session;
};

} // namespace

std::unique_ptr<VoiceCall> VoiceCall::live(RealtimeVoiceSession::Dependencies dependencies)
{
    return live(RealtimeVoiceSession::Config::onboarding(), std::move(dependencies));
}

std::unique_ptr<VoiceCall> VoiceCall::live(RealtimeVoiceSession::Config config,
                                           RealtimeVoiceSession::Dependencies dependencies, AppState *store)
{
    if (!dependencies.services)
        dependencies.services = RealtimeVoiceServices::live();
    // The services are filled in first because this check reads through them. A sink already set
    // is kept, and then neither the given store nor the shared one is used.
    if (!dependencies.services->onboardingAnalytics)
        dependencies.services->onboardingAnalytics = onboardingAnalytics(store ? *store : AppState::shared());
    return std::make_unique<LiveVoiceCall>(std::move(config), std::move(dependencies));
}

RealtimeVoiceServices::AnalyticsSink VoiceCall::onboardingAnalytics(AppState &store)
{
    // The sink may outlive the store, so it holds a QPointer, which becomes null when the store is
    // destroyed; later events are dropped.
    return [store = QPointer<AppState>(&store)](const QString &event, const QVariantMap &properties) {
        if (store)
            store->trackOnboardingEvent(event, OnboardingStep::VoiceIntro, properties);
    };
}
