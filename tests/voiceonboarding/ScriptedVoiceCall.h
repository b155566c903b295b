#pragma once

#include "voiceonboarding/VoiceCall.h"

// A call that does what the test says: start() goes connecting then live, the transcript,
// snapshot, speaking flag and topic are set by the test, and every end is counted.
class ScriptedVoiceCall final : public VoiceCall
{
public:
    void start() override
    {
        ++starts;
        publish({State::Kind::Connecting, {}});
        if (goesLive)
            publish({State::Kind::Live, {}});
    }
    void end(EndReason reason) override
    {
        ends.append(reason);
        if (m_state.kind == State::Kind::Connecting || m_state.kind == State::Kind::Live)
            publish({State::Kind::Ended, {}});
    }
    void setMicMuted(bool muted) override { micMuted.append(muted); }
    SessionCloseSnapshot sessionCloseSnapshot() const override { return snapshot; }
    State state() const override { return m_state; }
    bool agentSpeaking() const override { return speaking; }
    std::optional<QString> currentTopic() const override { return topic; }
    QList<VoiceCloseoutCheck::Line> transcript() const override { return lines; }
    void setDelegate(RealtimeVoiceSessionDelegate *d) override { delegate = d; }

    void publish(State state)
    {
        m_state = std::move(state);
        emit stateChanged(m_state);
    }

    bool goesLive = true;
    int starts = 0;
    QList<EndReason> ends;
    QList<bool> micMuted;
    SessionCloseSnapshot snapshot;
    bool speaking = false;
    std::optional<QString> topic;
    QList<VoiceCloseoutCheck::Line> lines;
    RealtimeVoiceSessionDelegate *delegate = nullptr;

private:
    State m_state;
};
