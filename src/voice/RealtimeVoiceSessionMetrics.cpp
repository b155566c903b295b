// Turn timings and the audio route, posted to the backend's observability endpoint. A
// draft belongs to one backend session: once the session id changes under it, it is
// dropped unposted.
#include "voice/RealtimeVoiceSession.h"

// Each turn's timings gather in a draft that sits in one of two slots: m_currentTurnMetric for the
// latest turn, and m_pendingOutputTurnMetric for an earlier one whose output was still playing
// when new speech began. beginTurnMetric clears the way and opens a draft, updateCurrentTurnMetric
// and markOutputStopped fill it in, and emitTurnMetric posts it and empties the slot, so a draft
// is posted once at most. The check here compares the draft's session id with the present one and
// also fails when there is no session.
bool RealtimeVoiceSession::draftIsCurrent(const VoiceTurnMetricDraft &draft) const
{
    return m_backendSessionId && *m_backendSessionId == draft.sessionId;
}

void RealtimeVoiceSession::resetTurnMetrics()
{
    m_nextTurnMetricIndex = 1;
    m_currentTurnMetric.reset();
    m_pendingOutputTurnMetric.reset();
}

// Applies only to a turn whose output has started and not stopped. The pending slot holds one
// draft, so an older one is emitted as final first.
void RealtimeVoiceSession::preserveActiveOutputTurnMetricIfNeeded()
{
    if (!m_currentTurnMetric || !draftIsCurrent(*m_currentTurnMetric) || !m_currentTurnMetric->outputStartedMs
        || m_currentTurnMetric->outputStoppedMs)
        return;
    emitPendingOutputTurnMetric(true);
    m_pendingOutputTurnMetric = std::exchange(m_currentTurnMetric, std::nullopt);
}

// The order matters: a turn still playing is moved aside before the final emit, which would
// otherwise post it without its stop time. If turn 3 is playing when speech starts, it becomes
// pending and turn 4 takes the current slot.
void RealtimeVoiceSession::beginTurnMetric(const QDateTime &receivedAt)
{
    preserveActiveOutputTurnMetricIfNeeded();
    emitCurrentTurnMetric(true);
    if (!m_backendSessionId) {
        m_currentTurnMetric.reset();
        return;
    }
    VoiceTurnMetricDraft draft;
    draft.sessionId = *m_backendSessionId;
    draft.turnIndex = m_nextTurnMetricIndex++;
    draft.speechStartedMs = msSinceMint(receivedAt);
    m_currentTurnMetric = draft;
}

void RealtimeVoiceSession::updateCurrentTurnMetric(const std::function<void(VoiceTurnMetricDraft &)> &update)
{
    if (!m_backendSessionId) {
        m_currentTurnMetric.reset();
        return;
    }
    if (!m_currentTurnMetric)
        return;
    if (!draftIsCurrent(*m_currentTurnMetric)) {
        m_currentTurnMetric.reset();
        return;
    }
    update(*m_currentTurnMetric);
}

// Returns true only when the draft was open, meaning output had started and no stop was recorded;
// a repeated stop leaves the first time in place. Once set, interrupted stays set.
bool RealtimeVoiceSession::markOutputStopped(std::optional<VoiceTurnMetricDraft> &slot, bool interrupted,
                                             std::optional<qint64> stoppedAt)
{
    if (!m_backendSessionId || !slot)
        return false;
    if (!draftIsCurrent(*slot)) {
        slot.reset();
        return false;
    }
    if (!slot->outputStartedMs || slot->outputStoppedMs)
        return false;
    slot->refreshRoute();
    slot->outputStoppedMs = stoppedAt;
    slot->interrupted = slot->interrupted || interrupted;
    return true;
}

// With final false, a draft waits in its slot until its output has stopped. With final true, it is
// posted with whatever timings it has.
void RealtimeVoiceSession::emitTurnMetric(std::optional<VoiceTurnMetricDraft> &slot, bool final)
{
    if (!slot)
        return;
    if (!draftIsCurrent(*slot)) {
        slot.reset();
        return;
    }
    if (!final && !slot->outputStoppedMs)
        return;
    // A draft with only a speech start, say at 1200 ms, has no timing to compare it with. It is
    // dropped when final and otherwise kept.
    if (!slot->speechStoppedMs && !slot->outputStartedMs) {
        if (final)
            slot.reset();
        return;
    }
    const QJsonObject payload = slot->payload();
    slot.reset();
    postRealtimeObservability(m_backendSessionId, payload, std::nullopt);
}

// Open drafts take on the new route, so their later post reflects it. The route event itself is
// sent even when both slots are empty.
void RealtimeVoiceSession::emitVoiceRouteEvent(const QString &reason)
{
    for (auto *slot : {&m_currentTurnMetric, &m_pendingOutputTurnMetric}) {
        if (!*slot)
            continue;
        if (draftIsCurrent(**slot))
            (*slot)->refreshRoute();
        else
            slot->reset();
    }
    postRealtimeObservability(std::nullopt, std::nullopt, VoiceTurnMetricDraft::routePayload(reason, msSinceMint()));
}

void RealtimeVoiceSession::postRealtimeObservability(std::optional<qint64> sessionId, std::optional<QJsonObject> turnMetric,
                                                     std::optional<QJsonObject> routeEvent)
{
    // Without an explicit id the current session is used; with neither, nothing is sent.
    const std::optional<qint64> id = sessionId ? sessionId : m_backendSessionId;
    if (!id)
        return;
    QJsonArray turnMetrics;
    QJsonArray routeEvents;
    if (turnMetric)
        turnMetrics.append(*turnMetric);
    if (routeEvent)
        routeEvents.append(*routeEvent);
    if (turnMetrics.isEmpty() && routeEvents.isEmpty())
        return;
    if (m_services.postObservability)
        m_services.postObservability(*id, turnMetrics, routeEvents);
}

void RealtimeVoiceSession::_testConfigureRealtimeObservability(qint64 sessionId, const QDateTime &mintReturnedAt)
{
    m_backendSessionId = sessionId;
    m_mintReturnedAt = mintReturnedAt;
    resetTurnMetrics();
}

std::optional<QJsonObject> RealtimeVoiceSession::_testCurrentTurnMetricPayload() const
{
    return m_currentTurnMetric ? std::optional<QJsonObject>(m_currentTurnMetric->payload()) : std::nullopt;
}

std::optional<QJsonObject> RealtimeVoiceSession::_testPendingOutputTurnMetricPayload() const
{
    return m_pendingOutputTurnMetric ? std::optional<QJsonObject>(m_pendingOutputTurnMetric->payload()) : std::nullopt;
}
