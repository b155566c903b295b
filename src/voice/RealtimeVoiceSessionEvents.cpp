// The realtime events of a call's data channel: what the speech service reports and the
// two events the client sends.
#include "voice/RealtimeVoiceSession.h"

#include "voice/VoiceLogging.h"

#include <QJsonDocument>

namespace {

// The two delta types repeat through a response, so what handles a start must be harmless when
// repeated.
const QStringList audioStartTypes{QStringLiteral("response.audio.delta"), QStringLiteral("response.output_audio.delta"),
                                  QStringLiteral("output_audio_buffer.started")};
const QStringList audioStopTypes{QStringLiteral("response.audio.done"), QStringLiteral("response.output_audio.done"),
                                 QStringLiteral("output_audio_buffer.stopped"),
                                 QStringLiteral("output_audio_buffer.cleared")};
// Interruption can come as one of these events or as a status inside response.done;
// isInterruptedTerminalResponseStatus() covers the second form.
const QStringList interruptedTypes{QStringLiteral("response.cancelled"), QStringLiteral("response.failed"),
                                   QStringLiteral("response.incomplete")};
const QStringList functionItemTypes{QStringLiteral("response.output_item.added"),
                                    QStringLiteral("response.output_item.done"),
                                    QStringLiteral("conversation.item.created")};
const QStringList userTranscriptTypes{QStringLiteral("conversation.item.input_audio_transcription.completed"),
                                      QStringLiteral("conversation.item.audio_transcription.completed")};
const QStringList agentTranscriptTypes{QStringLiteral("response.audio_transcript.done"),
                                       QStringLiteral("response.output_audio_transcript.done")};

QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

bool RealtimeVoiceSession::isAgentAudioStartEvent(const QString &type) { return audioStartTypes.contains(type); }
bool RealtimeVoiceSession::isAgentAudioStopEvent(const QString &type) { return audioStopTypes.contains(type); }

// Events other than the three buffer events leave the flag as it was: response.audio.done with an
// active buffer returns true, since the sound sent so far is still playing.
bool RealtimeVoiceSession::outputAudioBufferActiveAfter(const QString &type, bool currentlyActive)
{
    if (type == u"output_audio_buffer.started")
        return true;
    if (type == u"output_audio_buffer.stopped" || type == u"output_audio_buffer.cleared")
        return false;
    return currentlyActive;
}

// A missing status counts as not interrupted, so such a response.done is handled as a normal end.
// Case is ignored.
bool RealtimeVoiceSession::isInterruptedTerminalResponseStatus(const std::optional<QString> &status)
{
    if (!status)
        return false;
    const QString lower = status->toLower();
    return lower == u"cancelled" || lower == u"failed" || lower == u"incomplete";
}

QString RealtimeVoiceSession::realtimeErrorMessage(const QJsonObject &event)
{
    const QJsonValue error = event.value(QStringLiteral("error"));
    if (error.isObject()) {
        const QJsonValue message = error.toObject().value(QStringLiteral("message"));
        // Trimming serves the test alone: a message of blanks falls through to the general text,
        // while a real one is shown as it came.
        if (message.isString() && !message.toString().trimmed().isEmpty())
            return QStringLiteral("Voice server reported an error: ") + message.toString();
    }
    return QStringLiteral("Voice server reported an error. Try again or tap through instead.");
}

QJsonObject RealtimeVoiceSession::realtimeErrorMetadata(const QJsonObject &event)
{
    QJsonObject metadata;
    const QJsonValue error = event.value(QStringLiteral("error"));
    if (!error.isObject())
        return metadata;
    const QJsonObject e = error.toObject();
    // Copies just the keys that are present, so an absent code is left out rather than sent as
    // null.
    for (const char *key : {"type", "code", "event_id", "message"})
        if (e.contains(QLatin1String(key)))
            metadata.insert(QLatin1String(key), e.value(QLatin1String(key)));
    return metadata;
}

QString RealtimeVoiceSession::makeResponseCreateText()
{
    return compact(QJsonObject{{QStringLiteral("type"), QStringLiteral("response.create")}});
}

std::optional<QString> RealtimeVoiceSession::makeFunctionCallOutputText(const QString &callId, const QString &output)
{
    // Without a call id the service could not tie the output to its call, so no event is built and
    // the caller must handle an empty result.
    if (callId.isEmpty())
        return std::nullopt;
    return compact(QJsonObject{{QStringLiteral("type"), QStringLiteral("conversation.item.create")},
                               {QStringLiteral("item"),
                                QJsonObject{{QStringLiteral("type"), QStringLiteral("function_call_output")},
                                            {QStringLiteral("call_id"), callId},
                                            {QStringLiteral("output"), output}}}});
}

bool RealtimeVoiceSession::channelOpen() const
{
    return m_peer && m_dataChannel != 0 && m_peer->channelIsOpen(m_dataChannel);
}

bool RealtimeVoiceSession::sendOnChannel(const QString &text)
{
    // The open test comes first and guards m_peer, which may be null; false covers a closed
    // channel and a failed send alike.
    return channelOpen() && m_peer->sendText(m_dataChannel, text);
}

void RealtimeVoiceSession::triggerInitialAgentResponse()
{
    // Needs a live call and an open channel. Called too early it changes nothing, so a later call
    // can still do the work; once the request is sent, further calls return here.
    if (m_state.kind != State::Kind::Live || m_initialResponseSent || !channelOpen())
        return;
    if (sendOnChannel(makeResponseCreateText()))
        m_initialResponseSent = true;
}

void RealtimeVoiceSession::handleRealtimeEvent(const QString &text, const QDateTime &receivedAt)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    // Text that is not a JSON object, or has no string type, is dropped without ending the call;
    // types with no branch below are ignored as well.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QJsonObject event = document.object();
    const QJsonValue typeValue = event.value(QStringLiteral("type"));
    if (!typeValue.isString())
        return;
    const QString type = typeValue.toString();
    // Counted from the arrival time, so a delay before the event is handled does not lengthen the
    // timings.
    const std::optional<qint64> ms = msSinceMint(receivedAt);
    // Records when this step of the turn happened, with the audio route as it stands.
    const auto stampTurn = [this, ms](std::optional<qint64> VoiceTurnMetricDraft::*step) {
        updateCurrentTurnMetric([&](VoiceTurnMetricDraft &d) {
            d.refreshRoute();
            d.*step = ms;
        });
    };

    if (type == u"session.created") {
        const QJsonValue session = event.value(QStringLiteral("session"));
        if (session.isObject()) {
            const QJsonValue id = session.toObject().value(QStringLiteral("id"));
            if (id.isString() && !id.toString().isEmpty())
                m_azureSessionId = id.toString();
        }
        emitLifecycle(QStringLiteral("session_created_received"));
    } else if (isAgentAudioStartEvent(type)) {
        handleAgentAudioStart(type, ms);
    } else if (isAgentAudioStopEvent(type)) {
        handleAgentAudioStop(type, ms);
    } else if (type == u"response.created") {
        // From here agentAudible() is true, so a completion waits for this response even before it
        // makes a sound.
        m_activeResponseInProgress = true;
        m_activeResponseHadAudio = false;
        stampTurn(&VoiceTurnMetricDraft::responseCreatedMs);
    } else if (type == u"response.done") {
        handleResponseDone(event, ms);
    } else if (interruptedTypes.contains(type)) {
        handleInterruptedResponse(ms);
    } else if (type == u"input_audio_buffer.speech_started") {
        // Speech by the user opens a new turn; the later stamps go to whichever turn is current
        // then.
        beginTurnMetric(receivedAt);
    } else if (type == u"input_audio_buffer.speech_stopped") {
        stampTurn(&VoiceTurnMetricDraft::speechStoppedMs);
    } else if (type == u"input_audio_buffer.committed") {
        stampTurn(&VoiceTurnMetricDraft::inputCommittedMs);
    } else if (type == u"error") {
        handleRealtimeError(event, ms);
    } else if (functionItemTypes.contains(type)) {
        // Remembers the function name under its call id before the arguments are complete; a
        // repeated announcement overwrites the same entry.
        if (const auto registration = functionCallNameRegistration(event))
            m_functionCallNamesByCallId.insert(registration->first, registration->second);
    } else if (type == u"response.function_call_arguments.done") {
        handleToolCall(event);
    } else if (userTranscriptTypes.contains(type) || agentTranscriptTypes.contains(type)) {
        const QJsonValue transcript = event.value(QStringLiteral("transcript"));
        if (transcript.isString() && !transcript.toString().isEmpty()) {
            const QString role = userTranscriptTypes.contains(type) ? QStringLiteral("user") : QStringLiteral("assistant");
            m_transcript.append({role, transcript.toString()});
            emit transcriptChanged();
        }
    }
}

void RealtimeVoiceSession::handleAgentAudioStart(const QString &type, std::optional<qint64> ms)
{
    updateCurrentTurnMetric([&](VoiceTurnMetricDraft &d) {
        d.refreshRoute();
        // Keeps the first start of the turn; later deltas leave it alone.
        if (!d.outputStartedMs)
            d.outputStartedMs = ms;
    });
    m_activeResponseHadAudio = true;
    // New audio shows the buffer is not stale, so its time-out is dropped; it is armed again when
    // a response ends its audio while the buffer still plays.
    m_outputAudioBufferFallbackTask.cancel();
    m_outputAudioBufferActive = outputAudioBufferActiveAfter(type, m_outputAudioBufferActive);
    setAgentSpeaking(true);
    // Replaces a running grace wait or restarts the poll, so the 20,000 ms limit counts from the
    // latest audio start event.
    if (m_completionPending)
        armPendingCompletionDrainFallback();
    if (!m_firstAudioLifecycleEmitted) {
        m_firstAudioLifecycleEmitted = true;
        m_liveStallWatchdogTask.cancel();
        emitLifecycle(QStringLiteral("first_audio_token"));
        trackVoiceConnectionEvent(QStringLiteral("onboarding_voice_first_audio"));
    }
}

void RealtimeVoiceSession::handleAgentAudioStop(const QString &type, std::optional<qint64> ms)
{
    // Example without buffer events: wasActive is false, so response.audio.done falls through and
    // ends the speech. With an active buffer the same event arms the time-out and returns, and
    // output_audio_buffer.stopped ends the speech later.
    const bool wasActive = m_outputAudioBufferActive;
    m_outputAudioBufferActive = outputAudioBufferActiveAfter(type, m_outputAudioBufferActive);
    const bool isDone = type == u"response.audio.done" || type == u"response.output_audio.done";
    if (isDone && wasActive && m_outputAudioBufferActive) {
        // The response has sent all its audio, but the buffer is still playing it.
        armOutputAudioBufferFallback();
        return;
    }
    const bool cleared = type == u"output_audio_buffer.cleared";
    const auto recordStop = [&](VoiceTurnMetricDraft &d) {
        d.refreshRoute();
        if (cleared)
            d.interrupted = true;
        // Records the first stop of output that did start, so a late second stop event cannot move
        // the mark.
        if (d.outputStartedMs && !d.outputStoppedMs)
            d.outputStoppedMs = ms;
    };
    if (!m_pendingOutputTurnMetric) {
        updateCurrentTurnMetric(recordStop);
        emitCurrentTurnMetric(false);
    } else if (!draftIsCurrent(*m_pendingOutputTurnMetric)) {
        // A draft that draftIsCurrent() rejects is dropped unsent, and this stop is not charged to
        // the current turn instead.
        m_pendingOutputTurnMetric.reset();
    } else {
        recordStop(*m_pendingOutputTurnMetric);
        emitPendingOutputTurnMetric(false);
    }
    m_outputAudioBufferFallbackTask.cancel();
    setAgentSpeaking(false);
    finishPendingCompletionAfterAudioDrain(QStringLiteral("audio_drained"));
}

void RealtimeVoiceSession::handleResponseDone(const QJsonObject &event, std::optional<qint64> ms)
{
    // Read before the code below resets the flag; it also goes into the flush of pending tool
    // outputs.
    const bool responseWasSilent = !m_activeResponseHadAudio;
    std::optional<QString> status;
    const QJsonValue response = event.value(QStringLiteral("response"));
    if (response.isObject()) {
        const QJsonObject r = response.toObject();
        if (r.value(QStringLiteral("status")).isString())
            status = r.value(QStringLiteral("status")).toString();
        // Usage is taken before the status is looked at, so interrupted responses count too.
        if (r.value(QStringLiteral("usage")).isObject())
            m_usage.absorb(r.value(QStringLiteral("usage")).toObject());
        handleCompletedFunctionCalls(r);
    }
    // Must be down before a drain starts, because agentAudible() would otherwise take the finished
    // response for a running one and keep the completion waiting.
    m_activeResponseInProgress = false;

    if (isInterruptedTerminalResponseStatus(status)) {
        m_activeResponseHadAudio = false;
        // A single turn takes the interruption: the pending one if it accepts the mark, otherwise
        // the current one.
        if (!markOutputStopped(m_pendingOutputTurnMetric, true, ms))
            markOutputStopped(m_currentTurnMetric, true, ms);
        const bool hadPending = m_pendingOutputTurnMetric.has_value();
        emitPendingOutputTurnMetric(true);
        if (!hadPending)
            emitCurrentTurnMetric(true);
        flushPendingFunctionOutputs(responseWasSilent);
        return;
    }

    const auto action = responseDoneCompletionAction(m_completionPending, responseWasSilent, m_outputAudioBufferActive);
    // Sound may still be playing when the response is complete; the agent then stays marked as
    // speaking until a buffer stop or the time-out.
    if (m_outputAudioBufferActive) {
        armOutputAudioBufferFallback();
    } else {
        m_outputAudioBufferFallbackTask.cancel();
        setAgentSpeaking(false);
    }
    switch (action) {
    case ResponseDoneCompletionAction::FinishAfterDrain:
        finishPendingCompletionAfterAudioDrain(QStringLiteral("response_done"));
        break;
    case ResponseDoneCompletionAction::WaitForDrainFallback:
        armPendingCompletionDrainFallback();
        break;
    case ResponseDoneCompletionAction::WaitForAudioStartGrace:
        finishPendingCompletionAfterAudioDrain(QStringLiteral("response_done_audio_start_grace"));
        break;
    }

    const bool followUpExpected = flushPendingFunctionOutputs(responseWasSilent);
    // The turn is final once its audio has played. While the buffer is active the draft is left
    // open for the stop event; for example, audio sent with the buffer still playing emits nothing
    // here.
    if (!responseWasSilent && !m_outputAudioBufferActive) {
        if (!markOutputStopped(m_pendingOutputTurnMetric, false, ms))
            markOutputStopped(m_currentTurnMetric, false, ms);
        const bool hadPending = m_pendingOutputTurnMetric.has_value();
        emitPendingOutputTurnMetric(true);
        if (!hadPending)
            emitCurrentTurnMetric(true);
    } else if (responseWasSilent && !followUpExpected) {
        // A silent response with no follow-up ends the turn. If one is expected, the turn stays
        // open so that the follow-up's timings go to it.
        emitCurrentTurnMetric(true);
    }
    m_activeResponseHadAudio = false;
}

void RealtimeVoiceSession::handleInterruptedResponse(std::optional<qint64> ms)
{
    // Saved before the reset, because the flush needs to know whether the response was silent.
    const bool hadAudio = m_activeResponseHadAudio;
    m_activeResponseInProgress = false;
    m_activeResponseHadAudio = false;
    if (!markOutputStopped(m_pendingOutputTurnMetric, true, ms))
        markOutputStopped(m_currentTurnMetric, true, ms);
    const bool hadPending = m_pendingOutputTurnMetric.has_value();
    emitPendingOutputTurnMetric(true);
    if (!hadPending)
        emitCurrentTurnMetric(true);
    flushPendingFunctionOutputs(!hadAudio);
}

void RealtimeVoiceSession::handleRealtimeError(const QJsonObject &event, std::optional<qint64> ms)
{
    m_activeResponseInProgress = false;
    m_activeResponseHadAudio = false;
    // Both drafts are marked as interrupted and emitted before failSession(), so the turns are
    // reported ahead of the failure.
    markOutputStopped(m_currentTurnMetric, true, ms);
    markOutputStopped(m_pendingOutputTurnMetric, true, ms);
    emitCurrentTurnMetric(true);
    emitPendingOutputTurnMetric(true);
    emitLifecycle(QStringLiteral("realtime_error"), realtimeErrorMetadata(event));
    failSession(realtimeErrorMessage(event), VoiceFailureKind::OtherServer, 0, std::nullopt);
}
