// The end of an onboarding call: the completion waits until the agent's last words have
// played, bounded by a grace wait for audio about to start and by stale time-outs.
#include "voice/RealtimeVoiceSession.h"

#include "core/Clock.h"

// Cases for a pending completion: a silent response adds nothing to play, so finishing may start;
// audio in the buffer needs polling until it has played; audio sent but not yet reported as
// playing gets the grace wait, because its buffer event may still come.
RealtimeVoiceSession::ResponseDoneCompletionAction
RealtimeVoiceSession::responseDoneCompletionAction(bool completionPending, bool responseWasSilent,
                                                   bool outputAudioBufferActive)
{
    // Taken even when the buffer is still active, for example from an earlier response: the grace
    // wait ends, finds the agent audible and goes back to polling.
    if (!completionPending || responseWasSilent)
        return ResponseDoneCompletionAction::FinishAfterDrain;
    if (outputAudioBufferActive)
        return ResponseDoneCompletionAction::WaitForDrainFallback;
    return ResponseDoneCompletionAction::WaitForAudioStartGrace;
}

void RealtimeVoiceSession::resetCompletionDrainMetadata()
{
    m_completionDrainRequestedAt.reset();
    m_completionDrainFinishReason.reset();
    m_completionDrainFinishWaitedMs.reset();
    m_completionDrainInitialAgentSpeaking = false;
    m_completionDrainInitialOutputAudioBufferActive = false;
    m_completionDrainInitialResponseInProgress = false;
}

// Drops a pending completion without telling the delegate. Both timers are cancelled because
// either could otherwise wake and act on the next completion.
void RealtimeVoiceSession::clearCompletion()
{
    m_completionPending = false;
    m_pendingCompletionSummary.reset();
    m_pendingCompletionDrainTask.cancel();
    m_outputAudioBufferFallbackTask.cancel();
    resetCompletionDrainMetadata();
}

void RealtimeVoiceSession::deferCompletionUntilAudioDrains(std::optional<QString> summary)
{
    m_completionPending = true;
    m_pendingCompletionSummary = std::move(summary);
    m_completionDrainRequestedAt = m_clock.now();
    m_completionDrainInitialAgentSpeaking = m_agentSpeaking;
    m_completionDrainInitialOutputAudioBufferActive = m_outputAudioBufferActive;
    m_completionDrainInitialResponseInProgress = m_activeResponseInProgress;
    m_completionDrainFinishReason.reset();
    m_completionDrainFinishWaitedMs.reset();
    m_pendingCompletionDrainTask.cancel();
    // An agent already quiet still gets the grace wait, since audio may be about to start; the
    // completion is therefore not delivered from inside this call.
    if (agentAudible())
        armPendingCompletionDrainFallback();
    else
        finishPendingCompletionAfterAudioDrain(QStringLiteral("audio_start_grace_elapsed"));
}

void RealtimeVoiceSession::forceAgentQuiet(bool includeResponse)
{
    const auto ms = msSinceMint();
    markOutputStopped(m_currentTurnMetric, false, ms);
    markOutputStopped(m_pendingOutputTurnMetric, false, ms);
    emitPendingOutputTurnMetric(false);
    emitCurrentTurnMetric(false);
    setAgentSpeaking(false);
    m_outputAudioBufferActive = false;
    if (includeResponse)
        m_activeResponseInProgress = false;
}

void RealtimeVoiceSession::armPendingCompletionDrainFallback()
{
    // The task may outlive the session, so it holds a guarded pointer and tests it again after the
    // sleep.
    QPointer<RealtimeVoiceSession> self(this);
    m_pendingCompletionDrainTask.start([self](CancellationToken token) -> QCoro::Task<> {
        int waitedMs = 0;
        while (true) {
            if (!self)
                co_return;
            auto step = self->m_clock.sleep(std::chrono::milliseconds(completionDrainPollMs), token);
            const bool slept = co_await step;
            if (!slept || !self)
                co_return;
            waitedMs += completionDrainPollMs;
            if (!self->m_completionPending)
                co_return;
            // With the agent audible, waitedMs runs 250, 500 and on to 20,000, where the 80th
            // wake-up leaves the loop as stale; silence leaves it at the next wake-up.
            if (self->agentAudible() && waitedMs < completionDrainStaleTimeoutMs)
                continue;
            break;
        }
        // Still audible here means the time ran out. The flags are forced down and the completion
        // is delivered without a grace wait, as no more audio is counted on.
        if (self->agentAudible()) {
            self->m_outputAudioBufferFallbackTask.cancel();
            self->forceAgentQuiet(true);
            self->finishPendingCompletion(QStringLiteral("stale_timeout"));
            co_return;
        }
        self->finishPendingCompletionAfterAudioDrain(QStringLiteral("drain_cleared"));
    });
}

void RealtimeVoiceSession::finishPendingCompletionAfterAudioDrain(const QString &reason)
{
    if (!m_completionPending)
        return;
    QPointer<RealtimeVoiceSession> self(this);
    // The reason is captured by value, since the caller's string may be gone when the wait ends.
    // Starting on the shared handle also replaces a running poll.
    m_pendingCompletionDrainTask.start([self, reason](CancellationToken token) -> QCoro::Task<> {
        auto grace = self->m_clock.sleep(std::chrono::milliseconds(completionDrainAudioStartGraceMs), token);
        co_await grace;
        // A grace wait replaced by a newer arming ends here: the newest one decides.
        if (!self || token.isCancelled() || !self->m_completionPending)
            co_return;
        // Audio or a response that began during the grace wait sends the completion back to
        // polling, with a fresh 20,000 ms limit.
        if (self->agentAudible())
            self->armPendingCompletionDrainFallback();
        else
            self->finishPendingCompletion(reason);
    });
}

void RealtimeVoiceSession::armOutputAudioBufferFallback()
{
    QPointer<RealtimeVoiceSession> self(this);
    m_outputAudioBufferFallbackTask.start([self](CancellationToken token) -> QCoro::Task<> {
        auto wait = self->m_clock.sleep(std::chrono::milliseconds(outputAudioBufferStaleTimeoutMs), token);
        const bool slept = co_await wait;
        if (!slept || !self)
            co_return;
        self->m_outputAudioBufferFallbackTask.cancel();
        if (!self->m_outputAudioBufferActive)
            co_return;
        // A response in progress is left alone: a stale buffer says nothing about a response still
        // being made, and the grace wait will find it and keep polling.
        self->forceAgentQuiet(false);
        self->finishPendingCompletionAfterAudioDrain(QStringLiteral("output_buffer_stale_timeout"));
    });
}

void RealtimeVoiceSession::finishPendingCompletion(const QString &reason)
{
    if (!m_completionPending)
        return;
    // Copied out first, because the member is cleared before the delegate gets it.
    const std::optional<QString> summary = m_pendingCompletionSummary;
    m_completionDrainFinishReason = reason;
    if (m_completionDrainRequestedAt)
        m_completionDrainFinishWaitedMs = m_completionDrainRequestedAt->msecsTo(m_clock.now());
    // Built while m_completionPending is still true, so pendingBeforeFinish reports the state
    // before this finish.
    const QJsonObject metadata = completionDrainMetadata().value_or(QJsonObject{{QStringLiteral("reason"), reason}});
    emitLifecycle(QStringLiteral("completion_finished"), metadata);
    // State is settled before the delegate is called, so a delegate that calls back into the
    // session finds no completion pending and cannot finish it twice.
    m_completionPending = false;
    m_pendingCompletionSummary.reset();
    m_pendingCompletionDrainTask.cancel();
    if (m_delegate)
        m_delegate->realtimeSessionDidComplete(summary);
}

std::optional<QJsonObject> RealtimeVoiceSession::completionDrainMetadata() const
{
    if (!m_completionDrainRequestedAt)
        return std::nullopt;
    QJsonObject metadata{{QStringLiteral("initialAgentSpeaking"), m_completionDrainInitialAgentSpeaking},
                         {QStringLiteral("initialOutputAudioBufferActive"), m_completionDrainInitialOutputAudioBufferActive},
                         {QStringLiteral("initialResponseInProgress"), m_completionDrainInitialResponseInProgress},
                         {QStringLiteral("pendingBeforeFinish"), m_completionPending}};
    // The same text goes out under both keys. Before the drain has finished neither key is
    // present, nor is waitedMs.
    if (m_completionDrainFinishReason) {
        metadata.insert(QStringLiteral("reason"), *m_completionDrainFinishReason);
        metadata.insert(QStringLiteral("finishReason"), *m_completionDrainFinishReason);
    }
    if (m_completionDrainFinishWaitedMs)
        metadata.insert(QStringLiteral("waitedMs"), *m_completionDrainFinishWaitedMs);
    if (m_functionCallOutputsSent > 0)
        metadata.insert(QStringLiteral("functionCallOutputsSent"), m_functionCallOutputsSent);
    if (m_toolFollowUpResponsesCreated > 0)
        metadata.insert(QStringLiteral("toolFollowUpResponsesCreated"), m_toolFollowUpResponsesCreated);
    if (m_silentToolResponsesRecovered > 0)
        metadata.insert(QStringLiteral("silentToolResponsesRecovered"), m_silentToolResponsesRecovered);
    return metadata;
}
