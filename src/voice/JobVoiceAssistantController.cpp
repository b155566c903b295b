/*
 * Runs one voice call at a time, from the request to start it to the end of its backend close.
 * startCall launches runStart, which checks support and microphone access, resends unconfirmed
 * closes and then binds and starts a session; after that handleSessionState turns session states
 * into phases. finishSession and endCall both detach the session and hand it to beginClose, where
 * boundedClose races the close request against a timeout. The coroutine members test a QPointer to
 * the controller after each wait before they touch its fields, and runStart also tests its
 * generation and token.
 */
#include "voice/JobVoiceAssistantController.h"

#include "core/Clock.h"
#include "net/APIClient.h"
#include "voice/VoiceCloseRace.h"
#include "voice/VoiceEndpoints.h"
#include "voice/VoiceTransports.h"

#include <QCoroSignal>
#include <QPointer>

// The session's delegate for one call: only the duration cap matters to the controller.
class JobVoiceAssistantController::DelegateProxy final : public RealtimeVoiceSessionDelegate
{
public:
    DelegateProxy(JobVoiceAssistantController *owner, RealtimeVoiceSession *session)
        : m_owner(owner)
        , m_session(session)
    {
    }
    void realtimeSessionDidFillFields(const QJsonObject &) override {}
    void realtimeSessionDidComplete(const std::optional<QString> &) override {}
    void realtimeSessionDidHitDurationCap() override
    {
        // Both pointers are weak, so a cap reported after the controller or the session was
        // destroyed does nothing.
        if (m_owner && m_session)
            m_owner->handleDurationCap(m_session);
    }

private:
    QPointer<JobVoiceAssistantController> m_owner;
    QPointer<RealtimeVoiceSession> m_session;
};

namespace {

// Deleter for the session's shared pointer. finishSession can run inside the session's own
// stateChanged signal, so dropping the last reference must not destroy the sender on the spot;
// deletion waits for the event loop.
struct DeleteLater
{
    void operator()(QObject *o) const { o->deleteLater(); }
};

// Fills in whichever dependencies were left unset. The transport comes first because the default
// session factory and microphone check capture its pointer by value; set later, they would hold
// null.
JobVoiceAssistantController::Dependencies withDefaults(JobVoiceAssistantController::Dependencies deps)
{
    if (!deps.transport)
        deps.transport = &VoiceTransports::standard();
    if (!deps.makeSession)
        deps.makeSession = [transport = deps.transport](qint64 jobId) {
            RealtimeVoiceSession::Dependencies sessionDeps;
            sessionDeps.transport = transport;
            return JobVoiceAssistantController::SessionPointer(
                new RealtimeVoiceSession(RealtimeVoiceSession::Config::jobAssistant(jobId), std::move(sessionDeps)),
                DeleteLater{});
        };
    if (!deps.startSession)
        deps.startSession = [](RealtimeVoiceSession &session) { session.start(); };
    if (!deps.closeSession)
        deps.closeSession = [](SessionCloseSnapshot snapshot, CancellationToken cancel) {
            return VoiceEndpoints::closeRealtimeSession(APIClient::shared(), std::move(snapshot), 2, std::nullopt,
                                                        std::move(cancel));
        };
    if (!deps.checkMicPermission)
        deps.checkMicPermission = [transport = deps.transport] { return VoiceTransports::microphoneAccess(transport); };
    return deps;
}

// Sends the close request and reports its answer to the race. The arguments are taken by value so
// that they live in the coroutine's frame for as long as it waits.
QCoro::Task<> runCloseLeg(std::shared_ptr<VoiceCloseRace> race, SessionCloseSnapshot snapshot,
                          JobVoiceAssistantController::CloseSession close, std::shared_ptr<VoiceConnectRun> awaiting)
{
    // With a connect sequence still running, the close request waits for it to finish; the timeout
    // leg bounds that wait too.
    if (awaiting) {
        auto connectDone = VoiceConnectRun::waitFinished(awaiting);
        co_await connectDone;
    }
    // The timeout may have decided the race during the wait, and then no request is sent.
    if (race->outcome)
        co_return;
    auto closing = close(std::move(snapshot), race->closeToken);
    const bool confirmed = co_await closing;
    race->resolve(confirmed ? VoiceCloseRace::Confirmed : VoiceCloseRace::Unconfirmed);
}

QCoro::Task<> runTimeoutLeg(std::shared_ptr<VoiceCloseRace> race, std::chrono::milliseconds timeout,
                            std::shared_ptr<VoiceConnectRun> awaiting, Clock &clock)
{
    auto wait = clock.sleep(timeout, race->timeoutToken);
    const bool elapsed = co_await wait;
    // A sleep that did not elapse, or an outcome the close leg has already set, ends this leg
    // without cancelling anything.
    if (!elapsed || race->outcome)
        co_return;
    // A connect sequence still running is abandoned.
    if (awaiting)
        awaiting->cancel();
    race->resolve(VoiceCloseRace::TimedOut);
    // The close lost the race: its request is aborted, not left to land unseen. (Decided
    // first, so that the aborted close cannot answer for the race.)
    race->closeToken.cancel();
}

} // namespace

JobVoiceAssistantController::JobVoiceAssistantController(std::chrono::milliseconds closeTimeout, QObject *parent)
    : JobVoiceAssistantController(Dependencies{}, closeTimeout, parent)
{
}

// m_clock is chosen from m_deps, so m_deps has to be initialised before it, which follows the
// declaration order in the class. A negative timeout is raised to zero: -5 ms becomes 0 ms.
JobVoiceAssistantController::JobVoiceAssistantController(Dependencies dependencies, std::chrono::milliseconds closeTimeout,
                                                         QObject *parent)
    : QObject(parent)
    , m_deps(withDefaults(std::move(dependencies)))
    , m_clock(m_deps.clock ? *m_deps.clock : Clock::shared())
    , m_closeTimeout(std::max(closeTimeout, std::chrono::milliseconds(0)))
{
}

JobVoiceAssistantController::~JobVoiceAssistantController()
{
    // The session is deleted through the event loop and can outlive this object, while the
    // delegate proxy dies with it, so the session must let go of the proxy first.
    if (m_session)
        m_session->setDelegate(nullptr);
    for (const auto &connection : std::as_const(m_subscriptions))
        QObject::disconnect(connection);
}

// Preparing and Ending count as in a call, although no session may be attached in either.
bool JobVoiceAssistantController::isInCall() const
{
    return m_phase != Idle && m_phase != Failed;
}

QString JobVoiceAssistantController::statusText() const
{
    switch (m_phase) {
    case Idle: return {};
    case Preparing: return QStringLiteral("Checking microphone\u2026");
    case Connecting: return QStringLiteral("Connecting\u2026");
    case Live: return m_agentSpeaking ? QStringLiteral("Pellora is speaking") : QStringLiteral("Listening");
    case Reconnecting: return QStringLiteral("Reconnecting\u2026");
    case Ending: return QStringLiteral("Ending\u2026");
    case Failed: return m_failureMessage;
    }
    return {};
}

QString JobVoiceAssistantController::statusTone() const
{
    switch (m_phase) {
    case Idle: return {};
    case Preparing:
    case Connecting:
    case Reconnecting: return QStringLiteral("orange");
    case Live: return m_agentSpeaking ? QStringLiteral("purple") : QStringLiteral("green");
    case Ending: return QStringLiteral("muted");
    case Failed: return QStringLiteral("red");
    }
    return {};
}

QString JobVoiceAssistantController::phaseButtonTitle() const
{
    switch (m_phase) {
    case Idle: return {};
    case Preparing: return QStringLiteral("Cancel");
    case Failed: return QStringLiteral("Dismiss");
    default: return QStringLiteral("End");
    }
}

// Both fields are written before any signal goes out, so a slot reads the new phase with its
// matching message. The message is kept for Failed and dropped otherwise. Live to Ending emits
// phaseChanged and faceChanged; Ending to Idle emits isInCallChanged as well, because isInCall
// goes from true to false.
void JobVoiceAssistantController::setPhase(Phase phase, QString message)
{
    const bool wasInCall = isInCall();
    m_phase = phase;
    m_failureMessage = phase == Failed ? std::move(message) : QString();
    emit phaseChanged();
    emit faceChanged();
    if (wasInCall != isInCall())
        emit isInCallChanged();
}

void JobVoiceAssistantController::setAgentSpeaking(bool speaking)
{
    if (m_agentSpeaking == speaking)
        return;
    m_agentSpeaking = speaking;
    emit agentSpeakingChanged();
    // In the Live phase the status text and tone depend on this flag, so the face changes even
    // though the phase does not.
    emit faceChanged();
}

void JobVoiceAssistantController::startCall(qint64 jobId)
{
    if (m_phase != Idle && m_phase != Failed)
        return;
    // The phase alone is not enough here: finishSession shows Idle or Failed while its close is
    // still running, and a start cancelled during a resend leaves that request out.
    if (m_closeRunning || m_pendingCloseInFlight)
        return;
    const quint64 generation = ++m_activeGeneration;
    m_capHit = false;
    setPhase(Preparing);
    // The token is replaced before runStart is called, because that coroutine runs at once up to
    // its first wait and copies the token as it begins.
    m_startToken.cancel();
    m_startToken = CancellationToken();
    auto start = runStart(generation, jobId);
    Q_UNUSED(start);
}

// Tells a resumed start whether it is still the one wanted. If a start gets generation 3,
// cancelling it makes 4 and the next start 5; the first one then wakes with 3, does not match and
// stops.
bool JobVoiceAssistantController::startIsCurrent(quint64 generation, const CancellationToken &token) const
{
    return !token.isCancelled() && m_activeGeneration == generation && m_phase == Preparing;
}

QString JobVoiceAssistantController::missingSupportCopy(const QString &missing)
{
    return QStringLiteral("Voice chat needs GStreamer's WebRTC support, and %1 is not installed.").arg(missing);
}

QCoro::Task<> JobVoiceAssistantController::runStart(quint64 generation, qint64 jobId)
{
    QPointer<JobVoiceAssistantController> self(this);
    // The next startCall replaces the member, so this start keeps its own copy to test after each
    // wait.
    const CancellationToken token = m_startToken;
    // Without GStreamer's WebRTC parts no call can connect: the backend opens no session
    // for it, and the person learns what to install rather than to check a microphone.
    if (const QString missing = m_deps.transport->missingCallSupport(); !missing.isEmpty()) {
        setPhase(Failed, missingSupportCopy(missing));
        co_return;
    }
    auto check = m_deps.checkMicPermission();
    const bool granted = co_await check;
    // The controller may be gone by now, so self is tested before startIsCurrent reads any member.
    if (!self || !startIsCurrent(generation, token))
        co_return;
    if (!granted) {
        setPhase(Failed, micPermissionCopy);
        co_return;
    }
    // Closes the backend has not confirmed go out again first, oldest first, each after the
    // one before it was confirmed; the new call is made only once all of them are.
    while (!m_pendingCloseSnapshots.isEmpty()) {
        auto resend = resendOldestPendingClose();
        const bool confirmed = co_await resend;
        if (!self || !startIsCurrent(generation, token))
            co_return;
        if (!confirmed) {
            // Said as it is: the block is the unconfirmed close, not the connection, and it
            // lifts once a later press of Talk gets the close confirmed, or with a new process.
            setPhase(Failed, pendingCloseCopy);
            co_return;
        }
    }
    SessionPointer session = m_deps.makeSession(jobId);
    m_delegateProxy = std::make_unique<DelegateProxy>(this, session.get());
    session->setDelegate(m_delegateProxy.get());
    bind(session);
    // The delegate, the signals and m_session are all in place before the session starts.
    // handleSessionState ignores a session that is not m_session, so a state emitted during the
    // start would otherwise be lost.
    m_session = session;
    m_deps.startSession(*session);
}

QCoro::Task<bool> JobVoiceAssistantController::resendOldestPendingClose()
{
    QPointer<JobVoiceAssistantController> self(this);
    // Stays set for the whole wait, even if the start that asked for the resend is cancelled.
    // startCall refuses meanwhile, so a second start cannot send the same snapshot alongside this
    // one.
    m_pendingCloseInFlight = true;
    auto close = boundedClose(m_pendingCloseSnapshots.constFirst(), m_deps.closeSession, m_closeTimeout, nullptr,
                              m_clock);
    const CloseOutcome outcome = co_await close;
    if (!self)
        co_return false;
    m_pendingCloseInFlight = false;
    // Only this removes pending closes and only appends add them, so the first is still the
    // one sent. A confirmed close is done with even when its start was given up meanwhile:
    // sending it again would close the same backend session twice.
    const bool confirmed = outcome == CloseOutcome::Confirmed;
    if (confirmed)
        m_pendingCloseSnapshots.removeFirst();
    co_return confirmed;
}

// The lambdas hold a weak pointer: a shared one, stored in the session's own connections, would
// keep the session alive for as long as it stayed connected.
void JobVoiceAssistantController::bind(const SessionPointer &session)
{
    QPointer<RealtimeVoiceSession> guarded(session.get());
    m_subscriptions.append(QObject::connect(session.get(), &RealtimeVoiceSession::stateChanged, this,
                                            [this, guarded](const RealtimeVoiceSession::State &state) {
                                                if (guarded)
                                                    handleSessionState(state, guarded);
                                            }));
    m_subscriptions.append(QObject::connect(session.get(), &RealtimeVoiceSession::agentSpeakingChanged, this,
                                            [this, guarded](bool speaking) {
                                                if (guarded && m_session.get() == guarded.data())
                                                    setAgentSpeaking(speaking);
                                            }));
}

// Detaches the session without ending it. Callers hold their own shared reference, since the reset
// of m_session may drop the controller's last one. The delegate is cleared before the proxy is
// destroyed, and the speaking flag is lowered so that it does not carry over into the next call.
void JobVoiceAssistantController::releaseSession(RealtimeVoiceSession *session)
{
    session->setDelegate(nullptr);
    for (const auto &connection : std::as_const(m_subscriptions))
        QObject::disconnect(connection);
    m_subscriptions.clear();
    m_delegateProxy.reset();
    if (m_session.get() == session)
        m_session.reset();
    setAgentSpeaking(false);
}

void JobVoiceAssistantController::handleSessionState(const RealtimeVoiceSession::State &state, RealtimeVoiceSession *from)
{
    if (!m_session || m_session.get() != from)
        return;
    using Kind = RealtimeVoiceSession::State::Kind;
    switch (state.kind) {
    case Kind::Idle:
        break;
    case Kind::Connecting:
        // Connecting moves the phase on from Preparing alone; reported during Live, it leaves the
        // phase as it is.
        if (m_phase == Preparing)
            setPhase(Connecting);
        break;
    case Kind::Live:
        if (m_phase == Preparing || m_phase == Connecting || m_phase == Reconnecting)
            setPhase(Live);
        break;
    case Kind::Ended:
        // endCall sets Ending before it ends the session and starts the close itself, so an Ended
        // arriving then must not begin a second one.
        if (m_phase == Ending)
            break;
        if (m_capHit)
            finishSession(from, Failed, durationCapCopy);
        else
            finishSession(from, Idle);
        break;
    case Kind::Failed: {
        const auto kind = from->lastFailureKind();
        // Without a failure kind the session's own message is shown; a rate limit has its own
        // text, and any other kind gets the generic one.
        const QString text = !kind ? state.message
            : *kind == VoiceFailureKind::RateLimit ? rateLimitCopy
                                                   : genericFailureCopy;
        finishSession(from, Failed, text);
        break;
    }
    }
}

// Only notes the cap. The phase changes when the session reports Ended, which then becomes Failed
// with the cap's text instead of Idle.
void JobVoiceAssistantController::handleDurationCap(RealtimeVoiceSession *from)
{
    if (m_session && m_session.get() == from)
        m_capHit = true;
}

// Takes down a session that stopped by itself. The terminal phase is shown at once and the backend
// close goes on behind it.
void JobVoiceAssistantController::finishSession(RealtimeVoiceSession *session, Phase terminal, QString message)
{
    if (m_closeRunning || !m_session || m_session.get() != session)
        return;
    // Keeps the session alive past releaseSession, for runClose to query later.
    SessionPointer keep = m_session;
    const SessionCloseSnapshot snapshot = session->sessionCloseSnapshot();
    auto awaiting = session->connectionTask();
    releaseSession(session);
    setPhase(terminal, std::move(message));
    beginClose(std::move(keep), snapshot, std::move(awaiting));
}

void JobVoiceAssistantController::endCall()
{
    if (m_phase == Failed) {
        setPhase(Idle);
        return;
    }
    // No session exists yet, so there is nothing to close. The new generation and the cancelled
    // token make the waiting runStart stop at its next check.
    if (m_phase == Preparing && !m_session) {
        ++m_activeGeneration;
        m_startToken.cancel();
        setPhase(Idle);
        return;
    }
    if (m_closeRunning || !m_session)
        return;
    SessionPointer session = m_session;
    setPhase(Ending);
    auto awaiting = session->connectionTask();
    session->end(RealtimeVoiceSession::EndReason::UserEnded);
    const SessionCloseSnapshot snapshot = session->sessionCloseSnapshot();
    releaseSession(session.get());
    beginClose(std::move(session), snapshot, std::move(awaiting));
}

void JobVoiceAssistantController::beginClose(SessionPointer session, SessionCloseSnapshot snapshot,
                                             std::shared_ptr<VoiceConnectRun> awaiting)
{
    // Set before the call, because runClose starts running immediately and clears the flag when it
    // is done; set afterwards, it could stay true and block later starts. The dropped task does
    // not stop the coroutine.
    m_closeRunning = true;
    auto close = runClose(std::move(session), std::move(snapshot), m_activeGeneration, std::move(awaiting));
    Q_UNUSED(close);
}

QCoro::Task<> JobVoiceAssistantController::runClose(SessionPointer session, SessionCloseSnapshot snapshot,
                                                    quint64 generation, std::shared_ptr<VoiceConnectRun> awaiting)
{
    QPointer<JobVoiceAssistantController> self(this);
    auto close = boundedClose(snapshot, m_deps.closeSession, m_closeTimeout, awaiting, m_clock);
    const CloseOutcome outcome = co_await close;
    if (!self)
        co_return;
    // The list is what runStart has to empty before it makes another session.
    if (outcome == CloseOutcome::Unconfirmed)
        m_pendingCloseSnapshots.append(snapshot);
    // Either of these outcomes comes from the close leg, which first waited for the connect
    // sequence, so the session is asked about a further close only once connecting is over. That
    // close gets its own full timeout: with a limit of 5 s, the two together can take almost 10 s.
    const bool settled = outcome == CloseOutcome::Confirmed || outcome == CloseOutcome::Unconfirmed;
    if (settled && session->unresolvedCancelledMintClose()) {
        auto extra = boundedClose(*session->unresolvedCancelledMintClose(), m_deps.closeSession, m_closeTimeout, nullptr,
                                  m_clock);
        const CloseOutcome extraOutcome = co_await extra;
        if (!self)
            co_return;
        if (extraOutcome == CloseOutcome::Unconfirmed)
            m_pendingCloseSnapshots.append(*session->unresolvedCancelledMintClose());
    }
    // Whatever the generation now, this close is over; a newer call can only have
    // started after it, so nothing else is running.
    m_closeRunning = false;
    // After finishSession the terminal phase already stands and must stay, so only the Ending left
    // by endCall is turned into Idle.
    if (m_activeGeneration == generation && m_phase == Ending)
        setPhase(Idle);
}

// Uses its arguments and no members, so it can run to its end after the controller is gone; the
// clock has to stay valid until both legs finish.
QCoro::Task<JobVoiceAssistantController::CloseOutcome>
JobVoiceAssistantController::boundedClose(SessionCloseSnapshot snapshot, CloseSession close,
                                          std::chrono::milliseconds timeout, std::shared_ptr<VoiceConnectRun> awaiting,
                                          Clock &clock)
{
    // Shared with both legs, since the losing one may still be waiting when this function returns.
    auto race = std::make_shared<VoiceCloseRace>();
    auto closeLeg = runCloseLeg(race, std::move(snapshot), std::move(close), awaiting);
    auto timeoutLeg = runTimeoutLeg(race, timeout, awaiting, clock);
    Q_UNUSED(closeLeg);
    Q_UNUSED(timeoutLeg);
    // Both legs run as soon as they are called, so the race may already be decided. Waiting then
    // for a signal that has already been emitted would never end.
    if (!race->outcome) {
        auto decided = qCoro(race.get(), &VoiceCloseRace::resolved);
        co_await decided;
    }
    switch (*race->outcome) {
    case VoiceCloseRace::Confirmed: co_return CloseOutcome::Confirmed;
    case VoiceCloseRace::Unconfirmed: co_return CloseOutcome::Unconfirmed;
    case VoiceCloseRace::TimedOut: break;
    }
    co_return CloseOutcome::TimedOut;
}
