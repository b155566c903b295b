/*
 * Runs a voice call from token to hang-up. start() resets the per-call state and launches the
 * connect coroutine, which mints a token, creates a peer, trades offer for answer and turns the
 * state Live; from then on the peer's signals drive messages, telemetry and failures. A generation
 * counter goes up with each call begun and each end(), and the coroutine compares it after its
 * waits, so a superseded run cannot touch a newer call. Peer signals are matched against the
 * current peer for the same reason.
 */
#include "voice/RealtimeVoiceSession.h"

#include "core/Clock.h"
#include "net/APIClient.h"
#include "voice/SdpExchange.h"
#include "voice/VoiceEndpoints.h"
#include "voice/VoiceLogging.h"
#include "voice/VoiceTransports.h"

Q_LOGGING_CATEGORY(lcVoiceRtc, "app.pellora.desktop.voice-rtc")

void VoiceConnectRun::markFinished()
{
    // Keeps finished() to one emission however often this is called. The flag is set before the
    // signal, so whoever wakes inside it already finds the run finished.
    if (m_finished)
        return;
    m_finished = true;
    emit finished();
}

QCoro::Task<> VoiceConnectRun::waitFinished(std::shared_ptr<VoiceConnectRun> run)
{
    // A finished run has already sent its signal and will not send it again, so waiting for it
    // would never end. The shared pointer is a parameter and thus lives in the coroutine's frame,
    // which keeps the run alive during the wait.
    if (!run || run->isFinished())
        co_return;
    auto done = qCoro(run.get(), &VoiceConnectRun::finished);
    co_await done;
}

RealtimeVoiceSession::Config RealtimeVoiceSession::Config::onboarding()
{
    Config config;
    config.mode = Mode::Onboarding;
    config.maxCallDuration = onboardingMaxCallDuration;
    // Called when a connect attempt runs, not when the config is built, so an attempt asks for its
    // own short-lived key.
    config.tokenProvider = [] { return VoiceEndpoints::fetchRealtimeToken(APIClient::shared()); };
    return config;
}

RealtimeVoiceSession::Config RealtimeVoiceSession::Config::jobAssistant(qint64 jobId)
{
    Config config;
    config.mode = Mode::JobAssistant;
    config.jobId = jobId;
    config.maxCallDuration = jobAssistantMaxCallDuration;
    // The id is captured by value because the provider is called long after this function has
    // returned.
    config.tokenProvider = [jobId] { return VoiceEndpoints::fetchJobAssistantToken(APIClient::shared(), jobId); };
    return config;
}

RealtimeVoiceSession::RealtimeVoiceSession(Config config, QObject *parent)
    : RealtimeVoiceSession(std::move(config), Dependencies{}, parent)
{
}

// Each dependency left out falls back to the live one: the shared clock, the standard transport,
// the services over the shared client. The call limit is taken from m_config because the `config`
// parameter has been moved from.
RealtimeVoiceSession::RealtimeVoiceSession(Config config, Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_clock(dependencies.clock ? *dependencies.clock : Clock::shared())
    , m_transport(dependencies.transport ? dependencies.transport : &VoiceTransports::standard())
    , m_services(dependencies.services ? std::move(*dependencies.services) : RealtimeVoiceServices::live())
    , m_stunServer(std::move(dependencies.stunServer))
    , m_config(std::move(config))
    , m_maxCallDuration(m_config.maxCallDuration)
{
}

RealtimeVoiceSession::~RealtimeVoiceSession()
{
    // Owners end the call first; this only makes sure no waiting step wakes into a
    // half-destroyed session.
    ++m_connectGeneration;
    m_completionPending = false;
    // The connect coroutine can outlive the session. It tests its guarded pointer after a wait
    // before it touches a member again; cancelling tells the pending step that nobody needs its
    // result.
    if (m_connectTask)
        m_connectTask->cancel();
    m_durationTimer.cancel();
    m_liveStallWatchdogTask.cancel();
    m_pendingCompletionDrainTask.cancel();
    m_outputAudioBufferFallbackTask.cancel();
    m_pendingFunctionOutputRetryTask.cancel();
    releasePeer();
}

void RealtimeVoiceSession::setState(State state)
{
    // Every assignment is announced, also of an equal value.
    m_state = std::move(state);
    emit stateChanged(m_state);
}

void RealtimeVoiceSession::setAgentSpeaking(bool speaking)
{
    m_agentSpeaking = speaking;
    emit agentSpeakingChanged(speaking);
}

// Forgets what belongs to one call alone, so that an old session id or usage cannot be counted
// towards the next call. start() runs this and end() does not, which leaves the figures of a
// finished call readable after it has ended.
void RealtimeVoiceSession::resetCallAccounting()
{
    m_callStartedAt.reset();
    m_mintReturnedAt.reset();
    m_backendSessionId.reset();
    m_azureSessionId.reset();
    m_mintSucceeded = false;
    m_toolCallCount = 0;
    m_capWasHit = false;
    m_usage.reset();
}

void RealtimeVoiceSession::start()
{
    // A start during a connecting or live call is ignored. From another state, such as Ended or
    // Failed, a new call begins.
    if (m_state.kind == State::Kind::Connecting || m_state.kind == State::Kind::Live)
        return;
    // A previous call's last turns are flushed before anything is reset.
    emitCurrentTurnMetric(true);
    emitPendingOutputTurnMetric(true);

    setState(State{State::Kind::Connecting, {}});
    setAgentSpeaking(false);
    m_micMuted = false;
    m_transcript.clear();
    emit transcriptChanged();
    m_currentTopic.reset();
    emit currentTopicChanged();
    m_initialResponseSent = false;
    m_lastFailureKind.reset();
    emit lastFailureKindChanged();

    resetCallAccounting();
    m_durationTimer.cancel();

    clearCompletion();
    m_outputAudioBufferActive = false;
    m_activeResponseInProgress = false;
    m_activeResponseHadAudio = false;
    // While this is false, a dropped connection is handled as a failed connect, even in the Live
    // state; see onIceConnectionStateChanged().
    m_firstAudioLifecycleEmitted = false;
    m_dataChannelOpened = false;
    m_liveStallWatchdogTask.cancel();

    m_initialConnectAttemptIndex = 0;
    m_initialConnectRetryOwnership.reset();

    m_functionCallNamesByCallId.clear();
    m_processedFunctionCallIds.clear();
    resetPendingFunctionOutputState(true);
    m_lastLifecycleStage.reset();
    resetTurnMetrics();

    // Makes earlier runs stale. If the last run had generation 4, this one gets 5; the old
    // coroutine wakes holding 4, finds 5 in the member and stops.
    const qint64 generation = ++m_connectGeneration;
    if (m_connectTask)
        m_connectTask->cancel();
    auto run = std::make_shared<VoiceConnectRun>();
    // Stored before the coroutine is launched, since it may finish without ever suspending and
    // then clears this pointer itself. Storing it afterwards would leave a finished run behind.
    m_connectTask = run;
    // The lambda captures nothing and takes its values as parameters. Parameters are moved into
    // the coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    [](QPointer<RealtimeVoiceSession> self, qint64 generation, std::shared_ptr<VoiceConnectRun> run) -> QCoro::Task<> {
        auto sequence = self->connectAttempt(generation, run);
        co_await sequence;
        // Done even when the session is gone, because those who wait hold the run and not the
        // session.
        run->markFinished();
        // A newer start() may have stored its own run during the wait, and that one must stay.
        if (self && self->m_connectTask == run)
            self->m_connectTask.reset();
    }(QPointer<RealtimeVoiceSession>(this), generation, run);
}

void RealtimeVoiceSession::end(EndReason reason)
{
    m_durationTimer.cancel();
    // Raised before the peer is released, so a connect step that wakes from here on finds itself
    // stale.
    ++m_connectGeneration;
    if (m_connectTask) {
        m_connectTask->cancel();
        m_connectTask.reset();
    }
    releasePeer();

    setAgentSpeaking(false);
    m_outputAudioBufferActive = false;
    m_activeResponseInProgress = false;
    m_activeResponseHadAudio = false;
    m_dataChannelOpened = false;

    if (reason == EndReason::UserEnded || reason == EndReason::Error) {
        // Read once so that both turns get the same stop time.
        const auto ms = msSinceMint();
        markOutputStopped(m_currentTurnMetric, true, ms);
        markOutputStopped(m_pendingOutputTurnMetric, true, ms);
    }
    // The open turns have to go out before resetTurnMetrics() below discards them.
    emitCurrentTurnMetric(true);
    emitPendingOutputTurnMetric(true);

    m_liveStallWatchdogTask.cancel();
    clearCompletion();

    m_initialConnectRetryOwnership.reset();
    m_functionCallNamesByCallId.clear();
    m_processedFunctionCallIds.clear();
    resetPendingFunctionOutputState(true);
    resetTurnMetrics();

    if (reason == EndReason::Error) {
        // A state that is already Failed keeps its own, more exact message; this general text is
        // for an error that arrives without one. The other end reasons set Ended, whatever the
        // state was.
        if (m_state.kind != State::Kind::Failed)
            setState(State::failed(QStringLiteral("The voice connection ended unexpectedly.")));
    } else {
        setState(State{State::Kind::Ended, {}});
    }
}

void RealtimeVoiceSession::setMicMuted(bool muted)
{
    // Remembered even without a peer, so a mute pressed while the token is still being fetched
    // reaches the connection through attachPeer(). start() clears it again.
    m_micMuted = muted;
    if (m_peer)
        m_peer->setMicMuted(muted);
}

void RealtimeVoiceSession::attachPeer(VoicePeer *peer)
{
    m_peer = peer;
    // Before the offer: no sound leaves a muted microphone on a retry's new connection.
    if (m_micMuted)
        peer->setMicMuted(true);
    QObject::connect(peer, &VoicePeer::iceConnectionStateChanged, this, &RealtimeVoiceSession::onIceConnectionStateChanged);
    // With `this` as the context object, sender() inside onLogOnly() gives this peer, which the
    // check for stale peers there depends on.
    QObject::connect(peer, &VoicePeer::signalingStateChanged, this,
                     [this](int s) { onLogOnly(QStringLiteral("signaling state -> ") + signalingStateName(s)); });
    QObject::connect(peer, &VoicePeer::iceGatheringStateChanged, this,
                     [this](int s) { onLogOnly(QStringLiteral("ice gathering -> ") + gatheringStateName(s)); });
    QObject::connect(peer, &VoicePeer::peerConnectionStateChanged, this,
                     [this](int s) { onLogOnly(QStringLiteral("pc state -> ") + pcStateName(s)); });
    QObject::connect(peer, &VoicePeer::localCandidate, this, [this](const QString &sdp) {
        // Only the protocol and the candidate type reach the log, not the network addresses that a
        // candidate line carries.
        const auto [proto, typ] = candidateSummary(sdp);
        onLogOnly(QStringLiteral("local candidate: proto=") + proto + QStringLiteral(" typ=") + typ);
    });
    QObject::connect(peer, &VoicePeer::remoteDataChannelOpened, this, &RealtimeVoiceSession::onRemoteDataChannelOpened);
    QObject::connect(peer, &VoicePeer::dataChannelStateChanged, this, &RealtimeVoiceSession::onDataChannelStateChanged);
    QObject::connect(peer, &VoicePeer::messageReceived, this, &RealtimeVoiceSession::onMessageReceived);
    QObject::connect(peer, &VoicePeer::mediaFailed, this, &RealtimeVoiceSession::onMediaFailed);
}

void RealtimeVoiceSession::releasePeer()
{
    // Channel ids mean something only together with their peer, so they are forgotten with it.
    m_activeEventChannels.clear();
    m_dataChannel = 0;
    if (VoicePeer *peer = m_peer) {
        // The order matters. The member is cleared first, so a nested call finds nothing to
        // release. The signals are cut before close(), or the closing peer's IceClosed could be
        // taken for a dropped call. Deletion is deferred because this may run inside one of the
        // peer's own signals.
        m_peer = nullptr;
        QObject::disconnect(peer, nullptr, this, nullptr);
        peer->close();
        peer->deleteLater();
    }
}

// ---- connect sequence ----

bool RealtimeVoiceSession::stepIsCurrent(qint64 generation, const VoiceConnectRun &run) const
{
    // The state is checked besides the generation and the token because a failure can move the
    // call out of Connecting without a new generation. This reads members, so a coroutine must
    // first make sure that the session still exists.
    return generation == m_connectGeneration && !run.token.isCancelled() && m_state.kind == State::Kind::Connecting;
}

void RealtimeVoiceSession::connectStepFailed(qint64 generation, const VoiceConnectRun &run, const VoiceConnectError &error)
{
    // Cancelling a run can itself make its pending step fail. Such an error belongs to a call
    // nobody wants any more, so it is logged and must not show up as a failure of the current one.
    if (generation != m_connectGeneration || run.token.isCancelled() || m_state.kind == State::Kind::Ended) {
        qCDebug(lcVoiceRtc, "connect gen=%lld: superseded/cancelled while throwing %s", generation,
                qUtf8Printable(error.typeName()));
        return;
    }
    qCCritical(lcVoiceRtc, "connect gen=%lld: threw %s (+%lldms)", generation, qUtf8Printable(error.typeName()),
               msSinceMintForLog());
    handleInitialConnectFailure(error.userMessage(), error.failureKind(), std::nullopt);
}

// After a wait the checks come in a fixed order: does the session still exist, did the step
// succeed, is the run still current. The first must lead, since the others read members. A new
// step with a wait in it needs all three. `run` is held by value, so its token stays valid until
// the coroutine ends.
QCoro::Task<> RealtimeVoiceSession::connectAttempt(qint64 generation, std::shared_ptr<VoiceConnectRun> run)
{
    QPointer<RealtimeVoiceSession> self(this);
    auto mint = m_config.tokenProvider();
    auto minted = co_await mint;
    if (!self)
        co_return;
    if (!minted.ok()) {
        connectStepFailed(generation, *run, VoiceConnectError::fromApi(minted.error()));
        co_return;
    }
    const RealtimeTokenResponse token = minted.value();
    if (!stepIsCurrent(generation, *run)) {
        // The call was given up while the token was being fetched. Its session id never reached
        // m_backendSessionId, so this is the last place that knows which session to close.
        auto close = closeStaleMintedSession(token);
        co_await close;
        co_return;
    }
    m_mintSucceeded = true;
    m_backendSessionId = token.sessionId;
    m_mintReturnedAt = m_clock.now();
    emitLifecycle(QStringLiteral("mint_returned"));
    qCInfo(lcVoiceRtc, "connect gen=%lld: mint ok, session=%lld", generation, token.sessionId.value_or(-1));

    VoicePeer *peer = m_transport->createPeer(
        VoicePeerSettings{m_stunServer, QStringLiteral("macos-v3-mic-audio"), QStringLiteral("macos-v3-stream")}, nullptr);
    if (!peer) {
        connectStepFailed(generation, *run, VoiceConnectError::peerConnectionFailed());
        co_return;
    }
    if (!stepIsCurrent(generation, *run)) {
        // This peer has not been attached yet, so releasePeer() would not find it and it has to be
        // closed here.
        peer->close();
        peer->deleteLater();
        co_return;
    }
    attachPeer(peer);
    qCInfo(lcVoiceRtc, "connect gen=%lld: peer created, mic attached (+%lldms)", generation, msSinceMintForLog());
    // Comes before createOffer() because a data channel has to exist by then to be part of the
    // offer. If it cannot be made, the connect goes on with id 0, and a channel opened by the
    // other side can still be taken up by onRemoteDataChannelOpened().
    if (peer->createDataChannel(QStringLiteral("oai-events"))) {
        m_dataChannel = peer->localChannelId();
        m_activeEventChannels.insert(m_dataChannel);
    } else {
        m_dataChannel = 0;
    }

    // end() can release the peer during any of the waits below, so from the first one on it is
    // reached only through this guarded pointer.
    QPointer<VoicePeer> guardedPeer(peer);
    auto offering = peer->createOffer();
    const VoicePeer::Outcome offer = co_await offering;
    if (!self)
        co_return;
    // An offer that reports no error but has no text counts as a failed peer connection too.
    if (!offer.ok() || !offer.value) {
        connectStepFailed(generation, *run,
                          offer.ok() ? VoiceConnectError::peerConnectionFailed() : VoiceConnectError::other(offer.error));
        co_return;
    }
    if (!stepIsCurrent(generation, *run) || !guardedPeer)
        co_return;
    emitLifecycle(QStringLiteral("sdp_offer_created"));
    qCInfo(lcVoiceRtc, "connect gen=%lld: offer created (+%lldms)", generation, msSinceMintForLog());

    auto applyingLocal = guardedPeer->setLocalDescription(*offer.value);
    const VoicePeer::Outcome local = co_await applyingLocal;
    if (!self)
        co_return;
    if (!local.ok()) {
        connectStepFailed(generation, *run, VoiceConnectError::other(local.error));
        co_return;
    }
    if (!stepIsCurrent(generation, *run) || !guardedPeer)
        co_return;

    // The local description may have gathered candidates into the offer.
    const QString offerSdp = local.value.value_or(*offer.value);
    const auto url = SdpExchange::answerUrl(token.webrtcUrl, token.model);
    if (!url) {
        connectStepFailed(generation, *run, VoiceConnectError::badWebrtcUrl());
        co_return;
    }
    // Passing the run's token lets a cancelled run give up the exchange while it is under way.
    auto exchanging = m_services.exchangeSdp(*url, token.ephemeralKey, offerSdp, run->token);
    auto answer = co_await exchanging;
    if (!self)
        co_return;
    if (!answer.ok()) {
        connectStepFailed(generation, *run, answer.error());
        co_return;
    }
    if (!stepIsCurrent(generation, *run) || !guardedPeer)
        co_return;
    emitLifecycle(QStringLiteral("sdp_answer_received"));
    qCInfo(lcVoiceRtc, "connect gen=%lld: answer received, len=%lld (+%lldms)", generation,
           qint64(answer.value().size()), msSinceMintForLog());

    auto applyingRemote = guardedPeer->setRemoteAnswer(answer.value());
    const VoicePeer::Outcome remote = co_await applyingRemote;
    if (!self)
        co_return;
    if (!remote.ok()) {
        connectStepFailed(generation, *run, VoiceConnectError::other(remote.error));
        co_return;
    }
    if (!stepIsCurrent(generation, *run) || !guardedPeer)
        co_return;

    // Live means that the answer has been applied, not that sound is flowing: the data channel may
    // still be closed. The call limit starts counting here, so the time spent connecting is not
    // charged to the call.
    setState(State{State::Kind::Live, {}});
    m_callStartedAt = m_clock.now();
    armDurationCap();
    qCInfo(lcVoiceRtc, "connect gen=%lld: remote applied, state=live (+%lldms)", generation, msSinceMintForLog());
    armLiveStallWatchdog(generation);
    // The data channel may open before or after this point, so onDataChannelStateChanged() makes
    // the same call.
    triggerInitialAgentResponse();
}

// ---- peer callbacks ----

bool RealtimeVoiceSession::isCurrentPeer(QObject *sender) const
{
    // Needed although releasePeer() disconnects the signals: in Qt a queued call that was posted
    // before the disconnect is still delivered. With no peer attached, no sender is current.
    return m_peer && sender == m_peer.data();
}

void RealtimeVoiceSession::onLogOnly(const QString &text)
{
    if (!isCurrentPeer(sender())) {
        qCDebug(lcVoiceRtc, "%s (stale pc, ignored)", qUtf8Printable(text));
        return;
    }
    qCInfo(lcVoiceRtc, "gen=%lld %s", m_connectGeneration, qUtf8Printable(text));
}

void RealtimeVoiceSession::onIceConnectionStateChanged(int state)
{
    if (!isCurrentPeer(sender())) {
        qCDebug(lcVoiceRtc, "ice state -> %s (stale pc, ignored)", qUtf8Printable(iceStateName(state)));
        return;
    }
    qCInfo(lcVoiceRtc, "gen=%lld ice state -> %s", m_connectGeneration, qUtf8Printable(iceStateName(state)));
    switch (state) {
    case VoicePeer::IceChecking:
        emitLifecycle(QStringLiteral("ice_connecting"));
        break;
    case VoicePeer::IceConnected:
    case VoicePeer::IceCompleted:
        emitLifecycle(QStringLiteral("ice_connected"));
        break;
    case VoicePeer::IceFailed:
    case VoicePeer::IceClosed: {
        const QString message = QStringLiteral("The voice connection dropped.");
        // Before the first audio a drop counts as a connect that did not succeed, even if the
        // state is already Live. After it, the same drop is a mid-call disconnect. In other
        // states, such as Ended, it is ignored.
        if (m_state.kind == State::Kind::Connecting
            || (m_state.kind == State::Kind::Live && !m_firstAudioLifecycleEmitted))
            handleInitialConnectFailure(message, VoiceFailureKind::NetworkUnreachable, std::nullopt);
        else if (m_state.kind == State::Kind::Live)
            failSession(message, VoiceFailureKind::MidCallDisconnect, 0, std::nullopt);
        break;
    }
    // A disconnected state lands here on purpose of the protocol: under WebRTC it can recover by
    // itself, so it does not end the call.
    default:
        break;
    }
}

void RealtimeVoiceSession::onRemoteDataChannelOpened(quintptr channel)
{
    if (!isCurrentPeer(sender()))
        return;
    // Channels opened by the other side count as event channels just like our own, so their
    // messages pass the check in onMessageReceived().
    m_activeEventChannels.insert(channel);
}

void RealtimeVoiceSession::onDataChannelStateChanged(quintptr channel, int state)
{
    // Only the first known channel to open gets through. If a local and a remote channel both
    // open, the second one changes nothing, and the connected event is not sent twice.
    if (!isCurrentPeer(sender()) || state != VoicePeer::ChannelOpen || !m_activeEventChannels.contains(channel)
        || m_dataChannelOpened)
        return;
    m_dataChannelOpened = true;
    m_liveStallWatchdogTask.cancel();
    qCInfo(lcVoiceRtc, "gen=%lld data channel open (+%lldms)", m_connectGeneration, msSinceMintForLog());
    emitLifecycle(QStringLiteral("data_channel_open"));
    emitVoiceRouteEvent(QStringLiteral("initial"));
    trackVoiceConnectionEvent(QStringLiteral("onboarding_voice_call_connected"));
    triggerInitialAgentResponse();
}

void RealtimeVoiceSession::onMessageReceived(quintptr channel, const QString &text, const QDateTime &receivedAt)
{
    if (!isCurrentPeer(sender()) || !m_activeEventChannels.contains(channel))
        return;
    handleRealtimeEvent(text, receivedAt);
}

// The microphone or the speaker is gone, or the media stack stopped: no audio flows any
// more, so the call ends now, saying why, instead of listening to a dead microphone. A new
// connection would meet the same device, so nothing is retried.
void RealtimeVoiceSession::onMediaFailed(int failure, const QString &detail)
{
    if (!isCurrentPeer(sender()))
        return;
    switch (failure) {
    case VoicePeer::CaptureFailed:
        failForAudioDevice(QStringLiteral("Voice lost the microphone. Check that one is connected, then try again."),
                           detail);
        break;
    case VoicePeer::PlaybackFailed:
        failForAudioDevice(
            QStringLiteral("Voice could not play sound. Check your speakers or headphones, then try again."), detail);
        break;
    default:
        failSession(QStringLiteral("The voice connection ended unexpectedly."), VoiceFailureKind::Generic, 0, detail);
        break;
    }
}

QString RealtimeVoiceSession::iceStateName(int state)
{
    // A name's position is its state number: 1 gives "checking", and 8, one past the end, gives
    // "unknown(8)". Reordering the names would mislabel the log.
    static const char *names[] = {"new", "checking", "connected", "completed", "failed", "disconnected", "closed", "count"};
    if (state >= 0 && state < int(std::size(names)))
        return QString::fromLatin1(names[state]);
    return QStringLiteral("unknown(%1)").arg(state);
}

QString RealtimeVoiceSession::pcStateName(int state)
{
    // Not interchangeable with the ICE table: 3 is "disconnected" here but "completed" there.
    static const char *names[] = {"new", "connecting", "connected", "disconnected", "failed", "closed"};
    if (state >= 0 && state < int(std::size(names)))
        return QString::fromLatin1(names[state]);
    return QStringLiteral("unknown(%1)").arg(state);
}

QString RealtimeVoiceSession::signalingStateName(int state)
{
    static const char *names[] = {"stable", "haveLocalOffer", "haveLocalPrAnswer", "haveRemoteOffer", "haveRemotePrAnswer", "closed"};
    if (state >= 0 && state < int(std::size(names)))
        return QString::fromLatin1(names[state]);
    return QStringLiteral("unknown(%1)").arg(state);
}

QString RealtimeVoiceSession::gatheringStateName(int state)
{
    // Three names, so 2 gives "complete" and 3 already gives "unknown(3)".
    static const char *names[] = {"new", "gathering", "complete"};
    if (state >= 0 && state < int(std::size(names)))
        return QString::fromLatin1(names[state]);
    return QStringLiteral("unknown(%1)").arg(state);
}

// Picks two words out of a candidate line for the log. "candidate:1 1 udp 99 A 9 typ host" splits
// into eight pieces; the one at index 2 is "udp", and "typ" at index 6 is followed by "host", so
// the result is {"udp", "host"}. A part that is missing becomes "?".
std::pair<QString, QString> RealtimeVoiceSession::candidateSummary(const QString &candidateSdp)
{
    const QStringList pieces = candidateSdp.split(u' ', Qt::SkipEmptyParts);
    const QString proto = pieces.size() >= 3 ? pieces.at(2) : QStringLiteral("?");
    QString typ = QStringLiteral("?");
    const qsizetype at = pieces.indexOf(QStringLiteral("typ"));
    // A line that ends in "typ" has no value after it, and reading on would run past the list.
    if (at >= 0 && at + 1 < pieces.size())
        typ = pieces.at(at + 1);
    return {proto, typ};
}
