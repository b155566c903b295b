#pragma once

#include "voice/RealtimeVoiceSession.h"

#include <QObject>

#include <memory>

class AppState;

// The realtime call as the voice onboarding drives it: start, end, mute, the usage
// snapshot, and the published state, speaking flag, topic and transcript. The live call is
// the realtime voice session; tests script a double.
class VoiceCall : public QObject
{
    Q_OBJECT
public:
    using State = RealtimeVoiceSession::State;
    using EndReason = RealtimeVoiceSession::EndReason;

    using QObject::QObject;

    virtual void start() = 0;
    virtual void end(EndReason reason) = 0;
    virtual void setMicMuted(bool muted) = 0;
    virtual SessionCloseSnapshot sessionCloseSnapshot() const = 0;
    virtual State state() const = 0;
    virtual bool agentSpeaking() const = 0;
    virtual std::optional<QString> currentTopic() const = 0;
    virtual QList<VoiceCloseoutCheck::Line> transcript() const = 0;
    // Held weakly; told of filled fields, the completion and the duration cap.
    virtual void setDelegate(RealtimeVoiceSessionDelegate *delegate) = 0;

    // A call over a realtime voice session with the onboarding configuration. Unless the
    // services bring a sink of their own, the call's onboarding analytics go through the
    // store's onboarding event path (the shared store when none is given).
    static std::unique_ptr<VoiceCall> live(RealtimeVoiceSession::Dependencies dependencies = {});
    static std::unique_ptr<VoiceCall> live(RealtimeVoiceSession::Config config,
                                           RealtimeVoiceSession::Dependencies dependencies, AppState *store = nullptr);

    // The session's onboarding events as onboarding events of the voice step: with the
    // onboarding session id, version, flow, step count and step beside their own properties.
    static RealtimeVoiceServices::AnalyticsSink onboardingAnalytics(AppState &store);

signals:
    void stateChanged(const RealtimeVoiceSession::State &state);
    void agentSpeakingChanged();
    void currentTopicChanged();
};
