#pragma once

#include "voice/RealtimeVoiceSession.h"
#include "voice/SessionCloseSnapshot.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>

class Clock;

// The per-job voice assistant of one main window: at most one call at a time about one
// job, shown by the talk/end control as a phase. Every finished call is closed with the
// backend within a bounded wait; closes the backend did not confirm are kept, oldest first,
// and the next call starts only once each of them has been sent again and confirmed. The
// main window ends the call whenever its context changes (another job, section, mode or
// company, the co-pilot closing, the window going to the background).
class JobVoiceAssistantController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main window")
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool agentSpeaking READ agentSpeaking NOTIFY agentSpeakingChanged FINAL)
    Q_PROPERTY(bool isInCall READ isInCall NOTIFY isInCallChanged FINAL)
    // The talk/end control's face: its status line, the tone of its dot ("orange",
    // "purple", "green", "red" or "muted"; empty while idle) and its one button's title.
    Q_PROPERTY(QString statusText READ statusText NOTIFY faceChanged FINAL)
    Q_PROPERTY(QString statusTone READ statusTone NOTIFY faceChanged FINAL)
    Q_PROPERTY(QString phaseButtonTitle READ phaseButtonTitle NOTIFY faceChanged FINAL)

public:
    enum Phase { Idle, Preparing, Connecting, Live, Reconnecting, Ending, Failed };
    Q_ENUM(Phase)

    enum class CloseOutcome { Confirmed, Unconfirmed, TimedOut, Superseded };

    using SessionPointer = std::shared_ptr<RealtimeVoiceSession>;
    using MakeSession = std::function<SessionPointer(qint64 jobId)>;
    using StartSession = std::function<void(RealtimeVoiceSession &)>;
    // Closes a finished call with the backend; true when the backend confirmed it.
    // Cancelling the token abandons the close and aborts its request.
    using CloseSession = std::function<QCoro::Task<bool>(SessionCloseSnapshot, CancellationToken)>;
    using CheckMicPermission = std::function<QCoro::Task<bool>()>;

    struct Dependencies
    {
        MakeSession makeSession;
        StartSession startSession;
        CloseSession closeSession;
        CheckMicPermission checkMicPermission;
        Clock *clock = nullptr;
        // Asked what the computer lacks for any call; the default sessions and microphone
        // check use it too. The process's transport unless given.
        VoiceTransport *transport = nullptr;
    };

    static inline const QString micPermissionCopy = QStringLiteral(
        "Pellora needs microphone access for voice chat. Connect a microphone and allow it in your sound settings.");
    static inline const QString rateLimitCopy = QStringLiteral("Voice chat limit reached for today.");
    static inline const QString durationCapCopy = QStringLiteral("Voice chat time limit reached.");
    static inline const QString genericFailureCopy = QStringLiteral("Voice isn't connecting right now. Try again in a moment.");
    // No call starts while the backend has not confirmed that an earlier one ended; the close
    // goes out again at each press of Talk, and its confirmation clears this. A service that
    // keeps refusing never confirms it: the unconfirmed closes live only in this process, so
    // quitting is what clears it then, and the text says both.
    static inline const QString pendingCloseCopy = QStringLiteral(
        "Last call not closed yet. Talk tries to close it again; if that keeps failing, quit and reopen Pellora.");
    // `missing` names what is not installed ("GStreamer's libnice plugin (nicesrc)").
    static QString missingSupportCopy(const QString &missing);
    static constexpr std::chrono::milliseconds closeSettleTimeout{10'000};

    explicit JobVoiceAssistantController(std::chrono::milliseconds closeTimeout = closeSettleTimeout,
                                         QObject *parent = nullptr);
    JobVoiceAssistantController(Dependencies dependencies, std::chrono::milliseconds closeTimeout,
                                QObject *parent = nullptr);
    ~JobVoiceAssistantController() override;

    std::chrono::milliseconds closeTimeout() const { return m_closeTimeout; }
    Phase phase() const { return m_phase; }
    QString failureMessage() const { return m_failureMessage; }
    bool agentSpeaking() const { return m_agentSpeaking; }
    bool isInCall() const;
    QString statusText() const;
    QString statusTone() const;
    QString phaseButtonTitle() const;
    int pendingCloseCount() const { return int(m_pendingCloseSnapshots.size()); }
    bool isClosing() const { return m_closeRunning; }

    Q_INVOKABLE void startCall(qint64 jobId);
    // Cancels a start, ends the current call, or dismisses a failure.
    Q_INVOKABLE void endCall();

    // One close bounded by `timeout`, after waiting (within the same bound) for `awaiting`,
    // the call's connect sequence. When the time runs out first, the connect sequence is
    // abandoned and the close's request aborted.
    static QCoro::Task<CloseOutcome> boundedClose(SessionCloseSnapshot snapshot, CloseSession close,
                                                  std::chrono::milliseconds timeout,
                                                  std::shared_ptr<VoiceConnectRun> awaiting, Clock &clock);

    // The session's own reports (its state subscription and its cap).
    void handleSessionState(const RealtimeVoiceSession::State &state, RealtimeVoiceSession *from);
    void handleDurationCap(RealtimeVoiceSession *from);

signals:
    void phaseChanged();
    void agentSpeakingChanged();
    void isInCallChanged();
    void faceChanged();

private:
    class DelegateProxy;

    void setPhase(Phase phase, QString message = {});
    void setAgentSpeaking(bool speaking);
    QCoro::Task<> runStart(quint64 generation, qint64 jobId);
    QCoro::Task<bool> resendOldestPendingClose();
    bool startIsCurrent(quint64 generation, const CancellationToken &token) const;
    void bind(const SessionPointer &session);
    void releaseSession(RealtimeVoiceSession *session);
    void finishSession(RealtimeVoiceSession *session, Phase terminal, QString message = {});
    void beginClose(SessionPointer session, SessionCloseSnapshot snapshot, std::shared_ptr<VoiceConnectRun> awaiting);
    QCoro::Task<> runClose(SessionPointer session, SessionCloseSnapshot snapshot, quint64 generation,
                           std::shared_ptr<VoiceConnectRun> awaiting);

    Dependencies m_deps;
    Clock &m_clock;
    std::chrono::milliseconds m_closeTimeout;

    Phase m_phase = Idle;
    QString m_failureMessage;
    bool m_agentSpeaking = false;
    SessionPointer m_session;
    std::unique_ptr<DelegateProxy> m_delegateProxy;
    QList<QMetaObject::Connection> m_subscriptions;
    CancellationToken m_startToken;
    bool m_closeRunning = false;
    quint64 m_activeGeneration = 0;
    bool m_capHit = false;
    // Closes the backend did not confirm, oldest first. Each stays until a close of it is
    // confirmed; there is no limit on their number.
    QList<SessionCloseSnapshot> m_pendingCloseSnapshots;
    // A pending close is on the wire. A start given up meanwhile leaves it running, and no
    // other start begins until it has settled, so no close is ever sent twice at once.
    bool m_pendingCloseInFlight = false;
};
