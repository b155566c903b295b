// The failure side of a call: retries of the first connection (1, 3 and 8 s apart, each on
// a fresh peer connection after closing the failed attempt's backend session), the final
// failure, the duration cap and the watchdog of a call that went live but never opened.
#include "voice/RealtimeVoiceSession.h"

#include "core/Clock.h"
#include "core/ClientPlatform.h"
#include "voice/VoiceLifecycleTelemetry.h"
#include "voice/VoiceLogging.h"

namespace {

// Connection errors arrive at handleInitialConnectFailure, which either starts a delayed retry
// coroutine or hands over to failSession. Failures of the connection and of an audio device both
// report first and then pass through enterFailedState, which ends the session. Two values keep
// overlapping work apart: m_connectGeneration goes up with each scheduled retry, so an older wait
// can tell it is out of date, and m_initialConnectRetryOwnership holds the generation of a retry
// that has not yet begun its attempt. The coroutines hold the session through a QPointer, since it
// may be destroyed while they are suspended.
constexpr int initialConnectBackoffMs[] = {1000, 3000, 8000};

} // namespace

void RealtimeVoiceSession::handleInitialConnectFailure(const QString &message, VoiceFailureKind kind,
                                                       std::optional<QString> errorMessage)
{
    // A Live call still counts as connecting until its first audio has been recorded, so a failure
    // there can be retried. After that point a failure is final and is reported with attempt index
    // 0.
    const bool retryPath = m_state.kind == State::Kind::Connecting
        || (m_state.kind == State::Kind::Live && !m_firstAudioLifecycleEmitted);
    if (!retryPath) {
        failSession(message, kind, 0, errorMessage);
        return;
    }
    // One broken attempt can report several failures. Without this check each would use up a retry
    // and restart the wait.
    if (m_initialConnectRetryOwnership)
        return; // the pending retry absorbs it
    const int attempt = m_initialConnectAttemptIndex;
    if (!VoiceFailureKinds::isRetryable(kind) || attempt >= maxInitialConnectRetries) {
        failSession(message, kind, attempt, errorMessage);
        return;
    }
    // The index is the number of retries already scheduled: at 0 the wait is 1000 ms and the index
    // becomes 1, at 2 it is 8000 ms. The table needs an entry for each index below
    // maxInitialConnectRetries, so the two must change together.
    const int delayMs = initialConnectBackoffMs[attempt];
    m_initialConnectAttemptIndex = attempt + 1;
    // A call that was Live has to go back to Connecting before the retry starts, because
    // stillCurrent in runInitialConnectRetry accepts no other state.
    setState(State{State::Kind::Connecting, {}});
    qCCritical(lcVoiceRtc, "initial connect failed (kind=%s) — retry %d in %dms",
               qUtf8Printable(VoiceFailureKinds::rawValue(kind)), attempt + 1, delayMs);
    emitLifecycle(QStringLiteral("initial_connect_retry"),
                  QJsonObject{{QStringLiteral("attempt"), attempt + 1},
                              {QStringLiteral("kind"), VoiceFailureKinds::rawValue(kind)},
                              {QStringLiteral("delayMs"), delayMs}});
    // The generation is raised before the old task is cancelled, so code of the old attempt that
    // checks it on resuming already finds itself out of date.
    const qint64 generation = ++m_connectGeneration;
    m_initialConnectRetryOwnership = generation;
    if (m_connectTask)
        m_connectTask->cancel();
    auto run = std::make_shared<VoiceConnectRun>();
    m_connectTask = run;
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine frame. Captures would live in the temporary lambda object, which is gone once this
    // statement ends, while the coroutine runs on.
    [](QPointer<RealtimeVoiceSession> self, qint64 generation, int delayMs, std::shared_ptr<VoiceConnectRun> run) -> QCoro::Task<> {
        auto retry = self->runInitialConnectRetry(generation, delayMs, run);
        co_await retry;
        run->markFinished();
        // The attempt may itself have failed and scheduled another retry, which puts a new run in
        // m_connectTask. Only the run's own entry may be cleared.
        if (self && self->m_connectTask == run)
            self->m_connectTask.reset();
    }(QPointer<RealtimeVoiceSession>(this), generation, delayMs, run);
}

// Closes the failed attempt's backend session, waits out the delay and connects again under the
// same generation. Members may be touched after a co_await only once stillCurrent has confirmed
// that the session exists.
QCoro::Task<> RealtimeVoiceSession::runInitialConnectRetry(qint64 generation, int delayMs, std::shared_ptr<VoiceConnectRun> run)
{
    QPointer<RealtimeVoiceSession> self(this);
    const auto stillCurrent = [&] {
        return self && generation == self->m_connectGeneration && !run->token.isCancelled()
            && self->m_state.kind == State::Kind::Connecting;
    };
    // Ownership is released only if this retry still holds it. Clearing a newer retry's mark would
    // let repeated failures through while that one is waiting.
    const auto giveUp = [&] {
        if (self && self->m_initialConnectRetryOwnership == generation)
            self->m_initialConnectRetryOwnership.reset();
    };
    if (!stillCurrent()) {
        giveUp();
        co_return;
    }
    // Both values are read before the teardown and kept by value, so the closes below describe the
    // failed attempt whatever changes during the wait.
    const SessionCloseSnapshot snapshot = sessionCloseSnapshot();
    const bool minted = m_mintSucceeded;
    tearDownPeerForInitialRetry();
    if (minted) {
        // The retry waits for this close, so it gets a time limit; the background close passes
        // none.
        auto close = m_services.closeSession(snapshot, 1, std::chrono::milliseconds(initialRetryCloseTimeoutMs));
        const bool confirmed = co_await close;
        if (!stillCurrent()) {
            giveUp();
            co_return;
        }
        // An unconfirmed close does not stop the retry. It is recorded and the same snapshot is
        // handed to a background close.
        if (!confirmed) {
            emitLifecycle(QStringLiteral("initial_retry_session_close_failed"),
                          QJsonObject{{QStringLiteral("attempt"), m_initialConnectAttemptIndex},
                                      {QStringLiteral("timeoutMs"), initialRetryCloseTimeoutMs}});
            closeRealtimeSessionInBackground(snapshot, QStringLiteral("initial_retry_session_close_late_failed"),
                                             QStringLiteral("initial_retry"));
        }
        clearInitialConnectBackendSessionState();
    }
    // The delay starts after the close has finished: with a 1000 ms delay and a close of 400 ms,
    // the new attempt begins after about 1400 ms.
    auto pause = m_clock.sleep(std::chrono::milliseconds(delayMs), run->token);
    co_await pause;
    if (!stillCurrent()) {
        giveUp();
        co_return;
    }
    // Ownership must be given up before connecting. If it were still held, a failure of this
    // attempt would be absorbed as a duplicate and no further retry would be scheduled.
    if (m_initialConnectRetryOwnership == generation)
        m_initialConnectRetryOwnership.reset();
    auto attempt = connectAttempt(generation, run);
    co_await attempt;
}

// Resets what belongs to one peer connection. The first-audio and data-channel flags matter most,
// as the retry decision and the stall watchdog read them for the next attempt.
void RealtimeVoiceSession::tearDownPeerForInitialRetry()
{
    releasePeer();
    setAgentSpeaking(false);
    m_outputAudioBufferActive = false;
    m_activeResponseInProgress = false;
    m_activeResponseHadAudio = false;
    m_firstAudioLifecycleEmitted = false;
    m_dataChannelOpened = false;
    // If the watchdog reported the failure, this runs inside its own task, which does nothing more
    // after that call.
    m_liveStallWatchdogTask.cancel();
    clearCompletion();
    m_initialResponseSent = false;
    m_functionCallNamesByCallId.clear();
    m_processedFunctionCallIds.clear();
    resetPendingFunctionOutputState(true);
}

void RealtimeVoiceSession::clearInitialConnectBackendSessionState()
{
    resetCallAccounting();
}

void RealtimeVoiceSession::failSession(const QString &message, VoiceFailureKind kind, int attemptIndex,
                                       std::optional<QString> errorMessage)
{
    // The first failure wins; later ones are neither reported nor allowed to replace its message.
    if (m_state.kind == State::Kind::Ended || m_state.kind == State::Kind::Failed)
        return;
    // Copied now because reportCallFailure emits "session_error", which overwrites
    // m_lastLifecycleStage.
    const std::optional<QString> lastStage = m_lastLifecycleStage;
    const QString detail = errorMessage.value_or(message);
    qCCritical(lcVoiceRtc, "session failed: kind=%s, lastStage=%s (+%lldms)",
               qUtf8Printable(VoiceFailureKinds::rawValue(kind)), qUtf8Printable(lastStage.value_or(QStringLiteral("nil"))),
               msSinceMintForLog());
    // The kind is set before the state changes, so a listener that reacts to the failed state can
    // already read it.
    m_lastFailureKind = kind;
    emit lastFailureKindChanged();
    reportCallFailure(VoiceFailureKinds::rawValue(kind), detail, kind != VoiceFailureKind::MidCallDisconnect);
    if (m_services.postConnectFailure) {
        VoiceEndpoints::ConnectFailure failure;
        failure.sessionId = m_backendSessionId;
        failure.lastFailureKind = VoiceFailureKinds::rawValue(kind);
        failure.attemptIndex = attemptIndex;
        if (lastStage)
            failure.lastStage = VoiceLifecycleTelemetry::backendStage(*lastStage);
        failure.errorMessage = detail;
        failure.msSinceMint = msSinceMint();
        failure.clientVersion = ClientPlatform::voiceClientVersion();
        m_services.postConnectFailure(failure);
    }
    enterFailedState(message);
}

// A device of the call failed, not its connection: no failure kind is set (owners show the
// message as it is), the lifecycle names the kind "audioSession", and no connect-failure
// report is sent, as the connection itself did not fail.
void RealtimeVoiceSession::failForAudioDevice(const QString &message, const QString &detail)
{
    if (m_state.kind == State::Kind::Ended || m_state.kind == State::Kind::Failed)
        return;
    qCCritical(lcVoiceRtc, "session failed: audio device, lastStage=%s (+%lldms)",
               qUtf8Printable(m_lastLifecycleStage.value_or(QStringLiteral("nil"))), msSinceMintForLog());
    reportCallFailure(QStringLiteral("audioSession"), detail, true);
    enterFailedState(message);
}

void RealtimeVoiceSession::reportCallFailure(const QString &telemetryKind, const QString &detail, bool formFallback)
{
    emitLifecycle(QStringLiteral("session_error"),
                  QJsonObject{{QStringLiteral("kind"), telemetryKind}, {QStringLiteral("message"), detail}});
    if (formFallback && m_config.mode == Mode::Onboarding)
        emitLifecycle(QStringLiteral("form_fallback"));
}

void RealtimeVoiceSession::enterFailedState(const QString &message)
{
    // An owner may let the session go when it hears of the failure; its destructor then
    // releases what end() would have.
    QPointer<RealtimeVoiceSession> self(this);
    setState(State::failed(message));
    if (self)
        end(EndReason::Error);
}

// Builds the snapshot from the token and not from the members, which may describe another session
// by now. If the close is not confirmed, the snapshot is kept in m_unresolvedCancelledMintClose.
QCoro::Task<> RealtimeVoiceSession::closeStaleMintedSession(RealtimeTokenResponse token)
{
    if (!token.sessionId)
        co_return;
    SessionCloseSnapshot snapshot;
    snapshot.backendSessionId = token.sessionId;
    snapshot.mintSucceeded = true;
    QPointer<RealtimeVoiceSession> self(this);
    auto close = m_services.closeSession(snapshot, 2, std::nullopt);
    const bool confirmed = co_await close;
    if (self && !confirmed)
        self->m_unresolvedCancelledMintClose = snapshot;
}

void RealtimeVoiceSession::armDurationCap()
{
    QPointer<RealtimeVoiceSession> self(this);
    // m_maxCallDuration is in seconds: 600 becomes 600000 ms.
    const auto cap = std::chrono::milliseconds(qint64(m_maxCallDuration * 1000));
    m_durationTimer.start([self, cap](CancellationToken token) -> QCoro::Task<> {
        auto wait = self->m_clock.sleep(cap, token);
        const bool slept = co_await wait;
        if (!slept || !self || self->m_state.kind != State::Kind::Live)
            co_return;
        // Set before end, so that a close snapshot taken from here on carries capHit.
        self->m_capWasHit = true;
        if (self->m_delegate)
            self->m_delegate->realtimeSessionDidHitDurationCap();
        // The delegate may have destroyed the session in its callback, so the pointer is checked
        // again.
        if (self)
            self->end(EndReason::DurationCap);
    });
}

void RealtimeVoiceSession::armLiveStallWatchdog(qint64 generation)
{
    QPointer<RealtimeVoiceSession> self(this);
    m_liveStallWatchdogTask.start([self, generation](CancellationToken token) -> QCoro::Task<> {
        auto wait = self->m_clock.sleep(std::chrono::milliseconds(liveStallTimeoutMs), token);
        const bool slept = co_await wait;
        // The generation check keeps a watchdog armed for one attempt from failing a later one
        // that is also Live.
        if (!slept || !self || self->m_connectGeneration != generation || self->m_state.kind != State::Kind::Live
            || !shouldFailLiveStallAfterTimeout(self->m_dataChannelOpened, self->m_firstAudioLifecycleEmitted))
            co_return;
        qCCritical(lcVoiceRtc, "connect gen=%lld: live stall watchdog fired before data channel/audio (+%lldms)",
                   generation, self->msSinceMintForLog());
        self->handleInitialConnectFailure(QStringLiteral("The voice connection did not finish opening."),
                                          VoiceFailureKind::NetworkUnreachable, std::nullopt);
    });
}
