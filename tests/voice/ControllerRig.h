#pragma once

#include "VoiceTestKit.h"

// The job voice assistant over real sessions on fake peer connections and a manual clock,
// with a microphone check and closes the test answers.
struct ControllerRig
{
    ManualClock clock;
    FakeVoiceTransport transport;
    VoiceRecorder recorder;
    bool micGranted = true;
    QPointer<VoiceGate> micGate;
    QList<SessionCloseSnapshot> controllerCloses;
    QList<CancellationToken> closeTokens;
    std::deque<bool> closeAnswers; // empty: confirmed
    QPointer<VoiceGate> closeGate;
    QList<qint64> madeFor;
    // Set: closes from then on go through it (a real client) instead of the answers above.
    JobVoiceAssistantController::CloseSession closeThrough;
    std::unique_ptr<JobVoiceAssistantController> controller;

    ControllerRig()
    {
        JobVoiceAssistantController::Dependencies deps;
        deps.clock = &clock;
        deps.transport = &transport;
        deps.makeSession = [this](qint64 jobId) {
            madeFor.append(jobId);
            RealtimeVoiceSession::Config config;
            config.mode = RealtimeVoiceSession::Mode::JobAssistant;
            config.jobId = jobId;
            config.maxCallDuration = 570;
            config.tokenProvider = recorder.tokenProvider();
            RealtimeVoiceSession::Dependencies d;
            d.clock = &clock;
            d.transport = &transport;
            d.services = recorder.services();
            // Let go later, as the main window's sessions are: a session may report the state
            // whose handling releases it.
            return JobVoiceAssistantController::SessionPointer(new RealtimeVoiceSession(std::move(config), std::move(d)),
                                                               [](RealtimeVoiceSession *s) { s->deleteLater(); });
        };
        deps.checkMicPermission = [this]() { return mic(this); };
        deps.closeSession = [this](SessionCloseSnapshot s, CancellationToken cancel) {
            closeTokens.append(cancel);
            if (closeThrough)
                return closeThrough(std::move(s), std::move(cancel));
            return close(this, s);
        };
        controller = std::make_unique<JobVoiceAssistantController>(std::move(deps), std::chrono::seconds(10));
    }
    static QCoro::Task<bool> mic(ControllerRig *self)
    {
        auto gate = VoiceGate::wait(self->micGate);
        co_await gate;
        co_return self->micGranted;
    }
    static QCoro::Task<bool> close(ControllerRig *self, SessionCloseSnapshot s)
    {
        self->controllerCloses.append(s);
        auto gate = VoiceGate::wait(self->closeGate);
        co_await gate;
        if (self->closeAnswers.empty())
            co_return true;
        const bool answer = self->closeAnswers.front();
        self->closeAnswers.pop_front();
        co_return answer;
    }
    JobVoiceAssistantController::Phase phase() const { return controller->phase(); }
    void advance(int ms)
    {
        clock.advance(std::chrono::milliseconds(ms));
        settle();
    }
};

