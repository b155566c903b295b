/*
 * Keeps the state of a voice call and declares the steps that move it from connecting to its end.
 * Text from the data channel enters at handleRealtimeEvent(), whose handlers maintain three flags:
 * agent speaking, output buffer active and response in progress. Combined in agentAudible(), they
 * decide when a deferred completion may reach the delegate. Turn timings follow the same events
 * through two draft slots, one for the current turn and one for a turn whose output is still
 * pending. Waits run in task handles on the shared clock, so an event can replace or cancel a wait
 * it has made obsolete.
 */
#pragma once

#include "core/Cancellation.h"
#include "core/Result.h"
#include "core/TaskHandle.h"
#include "net/APIError.h"
#include "voice/RealtimeTokenResponse.h"
#include "voice/RealtimeVoiceServices.h"
#include "voice/SessionCloseSnapshot.h"
#include "voice/VoiceCloseoutCheck.h"
#include "voice/VoiceConnectError.h"
#include "voice/VoiceFailureKind.h"
#include "voice/VoicePeer.h"
#include "voice/VoiceTurnMetricDraft.h"
#include "voice/VoiceUsageAccumulator.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class RealtimeVoiceSession;

// Told what an onboarding call hands over; a job-assistant call only hears of its cap.
class RealtimeVoiceSessionDelegate
{
public:
    virtual ~RealtimeVoiceSessionDelegate() = default;
    virtual void realtimeSessionDidFillFields(const QJsonObject &fields) = 0;
    // Called last by finishPendingCompletion(), when the pending flag is already down. The summary
    // is the one handed to deferCompletionUntilAudioDrains() and has no value if none was given.
    virtual void realtimeSessionDidComplete(const std::optional<QString> &summary) = 0;
    virtual void realtimeSessionDidHitDurationCap() {}
};

// The running connect sequence of a call (or its scheduled retry). Owners may wait for it
// to finish, or abandon it.
class VoiceConnectRun : public QObject
{
    Q_OBJECT
public:
    // Cancelling this token is a request: cancel() leaves m_finished alone, so a cancelled run
    // counts as unfinished until markFinished() is called.
    CancellationToken token;
    bool isFinished() const { return m_finished; }
    void cancel() { token.cancel(); }
    void markFinished();
    // Resumes once the run has finished (at once when it has).
    static QCoro::Task<> waitFinished(std::shared_ptr<VoiceConnectRun> run);

signals:
    void finished();

private:
    bool m_finished = false;
};

// One realtime voice call at a time between the microphone and the speech service: the
// credential from the backend, a WebRTC peer connection with the microphone track and the
// "oai-events" data channel, the offer/answer exchange, the realtime events, onboarding's
// tool calls, the drain before completion, turn timings, retries of the first connection,
// the duration cap and the stall watchdog, and the call's telemetry. One instance serves
// consecutive calls; everything runs on the main thread and every timer runs on the
// injected clock.
class RealtimeVoiceSession : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool agentSpeaking READ agentSpeaking NOTIFY agentSpeakingChanged FINAL)

public:
    // Onboarding is the value that turns on tool handling and onboarding telemetry, through
    // shouldProcessOnboardingTools() and shouldEmitOnboardingTelemetry(); JobAssistant answers
    // false to both.
    enum class Mode { Onboarding, JobAssistant };
    enum class EndReason { UserEnded, Completed, Error, DurationCap };

    struct State
    {
        enum class Kind { Idle, Connecting, Live, Ended, Failed };
        Kind kind = Kind::Idle;
        QString message;
        bool operator==(const State &) const = default;
        static State failed(QString message) { return State{Kind::Failed, std::move(message)}; }
    };

    using TokenProvider = std::function<QCoro::Task<Result<RealtimeTokenResponse, APIError>>()>;

    struct Config
    {
        Mode mode = Mode::Onboarding;
        qint64 jobId = 0;
        TokenProvider tokenProvider;
        double maxCallDuration = 0;

        static Config onboarding();
        static Config jobAssistant(qint64 jobId);
    };

    // How the session reaches the world; every field has a live default.
    struct Dependencies
    {
        // May be null here, although the session itself stores a reference; the constructor
        // therefore has to settle on a real clock before m_clock is bound.
        Clock *clock = nullptr;
        VoiceTransport *transport = nullptr;
        std::optional<RealtimeVoiceServices> services;
        // The one STUN server of a real call; tests give none.
        QString stunServer = QStringLiteral("stun:stun.l.google.com:19302");
    };

    static constexpr double onboardingMaxCallDuration = 3570;
    static constexpr double jobAssistantMaxCallDuration = 570;
    static constexpr int pendingFunctionOutputRetryMs = 500;
    static constexpr int pendingFunctionOutputMaxRetryAttempts = 12;
    static constexpr int completionDrainPollMs = 250;
    // Measured in whole polls: 20,000 / 250 = 80 wake-ups with the agent still audible before the
    // drain gives up. Re-arming starts the count again from zero.
    static constexpr int completionDrainStaleTimeoutMs = 20'000;
    // Bridges the gap between a finished response and the first sign of its playback. Audio that
    // starts within these 1,500 ms sends the completion back to polling instead of cutting the
    // agent off.
    static constexpr int completionDrainAudioStartGraceMs = 1'500;
    // Covers a stop event for the output buffer that does not arrive: after this wait the buffer
    // is treated as empty, so that a completion cannot hang on it.
    static constexpr int outputAudioBufferStaleTimeoutMs = 20'000;
    static constexpr int liveStallTimeoutMs = 10'000;
    static constexpr int initialRetryCloseTimeoutMs = 2'000;
    static constexpr int maxInitialConnectRetries = 3;

    explicit RealtimeVoiceSession(Config config, QObject *parent = nullptr);
    RealtimeVoiceSession(Config config, Dependencies dependencies, QObject *parent = nullptr);
    ~RealtimeVoiceSession() override;

    // Published call state.
    const State &state() const { return m_state; }
    bool agentSpeaking() const { return m_agentSpeaking; }
    // A live reference: handleRealtimeEvent() appends to the list in the order transcripts arrive,
    // so copy it if a fixed view is needed.
    const QList<VoiceCloseoutCheck::Line> &transcript() const { return m_transcript; }
    const std::optional<QString> &currentTopic() const { return m_currentTopic; }
    std::optional<VoiceFailureKind> lastFailureKind() const { return m_lastFailureKind; }

    // The pointer is neither owned nor watched. A delegate that dies before the session must be
    // replaced by null first; finishPendingCompletion() tests for null before it calls.
    void setDelegate(RealtimeVoiceSessionDelegate *delegate) { m_delegate = delegate; }
    RealtimeVoiceSessionDelegate *delegate() const { return m_delegate; }
    const Config &config() const { return m_config; }
    double maxCallDuration() const { return m_maxCallDuration; }
    // May be null when no run was stored. Sharing ownership lets the caller go on waiting for a
    // run after the session has let go of it.
    std::shared_ptr<VoiceConnectRun> connectionTask() const { return m_connectTask; }
    const std::optional<SessionCloseSnapshot> &unresolvedCancelledMintClose() const { return m_unresolvedCancelledMintClose; }

    // Begins a call unless one is connecting or live.
    void start();
    // Tears the call down; valid in every state, also repeatedly.
    void end(EndReason reason = EndReason::UserEnded);
    // Holds for the rest of the call, on every connection it makes; a new call starts unmuted.
    void setMicMuted(bool muted);
    SessionCloseSnapshot sessionCloseSnapshot() const;

    // Pure rules, shared with tests.
    static VoiceFailureKind connectFailureKind(const VoiceConnectError &error) { return error.failureKind(); }
    // One sign of life spares the call. With the channel open and no audio yet, !true && !false
    // gives false; both signs have to be missing for a true result.
    static bool shouldFailLiveStallAfterTimeout(bool dataChannelOpened, bool firstAudioLifecycleEmitted)
    {
        return !dataChannelOpened && !firstAudioLifecycleEmitted;
    }
    static bool isAgentAudioStartEvent(const QString &type);
    static bool isAgentAudioStopEvent(const QString &type);
    static bool outputAudioBufferActiveAfter(const QString &type, bool currentlyActive);
    static bool isInterruptedTerminalResponseStatus(const std::optional<QString> &status);
    static QString realtimeErrorMessage(const QJsonObject &event);
    static QJsonObject realtimeErrorMetadata(const QJsonObject &event);
    static QString makeResponseCreateText();
    static std::optional<QString> makeFunctionCallOutputText(const QString &callId, const QString &output);
    static std::optional<QJsonObject> functionCallItem(const QJsonObject &event);
    static std::optional<std::pair<QString, QString>> functionCallNameRegistration(const QJsonObject &event);
    static std::optional<QString> functionCallName(const QJsonObject &event, const QHash<QString, QString> &known);
    static QJsonObject functionCallArguments(const QJsonObject &event);
    enum class FollowUpAction { None, SkipDuringCompletion, DeferUntilPendingOutputsDrain, DeferUntilActiveResponseCompletes, Send };
    static FollowUpAction functionOutputFollowUpAction(bool sentFollowUpEligibleOutput, bool hasUnsentOutputs,
                                                       bool completionPending, bool activeResponseInProgress);
    enum class ResponseDoneCompletionAction { FinishAfterDrain, WaitForDrainFallback, WaitForAudioStartGrace };
    static ResponseDoneCompletionAction responseDoneCompletionAction(bool completionPending, bool responseWasSilent,
                                                                     bool outputAudioBufferActive);
    static QString iceStateName(int state);
    static QString pcStateName(int state);
    static QString signalingStateName(int state);
    static QString gatheringStateName(int state);
    static std::pair<QString, QString> candidateSummary(const QString &candidateSdp);
    static QJsonObject missingCompletionCloseoutToolOutput();

    // Test hooks: feed events and read what would have been posted.
    void _testHandleRealtimeEvent(const QString &text, const QDateTime &receivedAt) { handleRealtimeEvent(text, receivedAt); }
    void _testConfigureRealtimeObservability(qint64 sessionId, const QDateTime &mintReturnedAt);
    std::optional<QJsonObject> _testCurrentTurnMetricPayload() const;
    std::optional<QJsonObject> _testPendingOutputTurnMetricPayload() const;
    int _testNextTurnMetricIndex() const { return m_nextTurnMetricIndex; }
    bool _testCompletionPending() const { return m_completionPending; }
    bool _testOutputAudioBufferActive() const { return m_outputAudioBufferActive; }
    bool _testActiveResponseInProgress() const { return m_activeResponseInProgress; }
    int _testToolCallCount() const { return m_toolCallCount; }
    int _testPendingFunctionOutputs() const { return int(m_pendingFunctionOutputs.size()); }
    int _testInitialConnectAttemptIndex() const { return m_initialConnectAttemptIndex; }
    std::optional<QString> _testAzureSessionId() const { return m_azureSessionId; }
    std::optional<qint64> _testBackendSessionId() const { return m_backendSessionId; }
    std::optional<QJsonObject> _testCompletionDrainMetadata() const { return completionDrainMetadata(); }

signals:
    void stateChanged(const RealtimeVoiceSession::State &state);
    void agentSpeakingChanged(bool speaking);
    void transcriptChanged();
    void currentTopicChanged();
    void lastFailureKindChanged();

private:
    struct PendingFunctionOutput
    {
        QString callId;
        QString output;
        bool createFollowUpResponse = false;
    };

    // 19.101 published values
    void setState(State state);
    void setAgentSpeaking(bool speaking);

    // 19.102 connect sequence
    QCoro::Task<> connectAttempt(qint64 generation, std::shared_ptr<VoiceConnectRun> run);
    bool stepIsCurrent(qint64 generation, const VoiceConnectRun &run) const;
    void connectStepFailed(qint64 generation, const VoiceConnectRun &run, const VoiceConnectError &error);
    void finishConnectRun(qint64 generation, VoiceConnectRun &run);
    void attachPeer(VoicePeer *peer);
    void releasePeer();

    // 19.103 events
    void handleRealtimeEvent(const QString &text, const QDateTime &receivedAt);
    void handleAgentAudioStart(const QString &type, std::optional<qint64> ms);
    void handleAgentAudioStop(const QString &type, std::optional<qint64> ms);
    void handleResponseDone(const QJsonObject &event, std::optional<qint64> ms);
    void handleInterruptedResponse(std::optional<qint64> ms);
    void handleRealtimeError(const QJsonObject &event, std::optional<qint64> ms);
    void triggerInitialAgentResponse();
    bool sendOnChannel(const QString &text);
    bool channelOpen() const;

    // 19.104 tools
    bool shouldProcessOnboardingTools() const { return m_config.mode == Mode::Onboarding; }
    void handleToolCall(const QJsonObject &event);
    void handleCompletedFunctionCalls(const QJsonObject &response);
    void enqueueFunctionOutput(const QString &callId, const QJsonObject &output, bool createFollowUpResponse);
    // True tells handleResponseDone() that a follow-up response is expected, so it keeps the turn
    // metric of a silent response open for the audio still to come.
    bool flushPendingFunctionOutputs(bool responseWasSilent);
    void armPendingFunctionOutputRetry(bool responseWasSilent);
    void resetPendingFunctionOutputState(bool resetTelemetry);

    // 19.105 completion drain
    void deferCompletionUntilAudioDrains(std::optional<QString> summary);
    void armPendingCompletionDrainFallback();
    void armOutputAudioBufferFallback();
    void finishPendingCompletionAfterAudioDrain(const QString &reason);
    void finishPendingCompletion(const QString &reason);
    std::optional<QJsonObject> completionDrainMetadata() const;
    void resetCompletionDrainMetadata();
    void clearCompletion();
    // A response in progress counts as audible even without sound, since its words may still be on
    // the way. With speaking and buffer both false and a response running, the result is true and
    // the drain goes on waiting.
    bool agentAudible() const { return m_agentSpeaking || m_outputAudioBufferActive || m_activeResponseInProgress; }
    // With includeResponse false the response flag stays as it is, so agentAudible() can still be
    // true afterwards and a pending completion keeps waiting for that response.
    void forceAgentQuiet(bool includeResponse);

    // 19.106 turn metrics
    bool draftIsCurrent(const VoiceTurnMetricDraft &draft) const;
    void beginTurnMetric(const QDateTime &receivedAt);
    void preserveActiveOutputTurnMetricIfNeeded();
    void updateCurrentTurnMetric(const std::function<void(VoiceTurnMetricDraft &)> &update);
    // Returns whether the slot took the mark. The response handlers try the pending slot first and
    // turn to the current one on false, so that one interruption is charged to one turn.
    bool markOutputStopped(std::optional<VoiceTurnMetricDraft> &slot, bool interrupted, std::optional<qint64> stoppedAt);
    void emitTurnMetric(std::optional<VoiceTurnMetricDraft> &slot, bool final);
    void emitCurrentTurnMetric(bool final) { emitTurnMetric(m_currentTurnMetric, final); }
    void emitPendingOutputTurnMetric(bool final) { emitTurnMetric(m_pendingOutputTurnMetric, final); }
    void markAndEmitStopped(bool interrupted, std::optional<qint64> ms);
    void emitVoiceRouteEvent(const QString &reason);
    void postRealtimeObservability(std::optional<qint64> sessionId, std::optional<QJsonObject> turnMetric,
                                   std::optional<QJsonObject> routeEvent);
    void resetTurnMetrics();

    // 19.107 failures, retry, watchdogs
    void handleInitialConnectFailure(const QString &message, VoiceFailureKind kind, std::optional<QString> errorMessage);
    // The run is taken by shared pointer and by value: coroutine parameters live in the coroutine
    // frame, so the run outlasts the wait even if its owner drops it.
    QCoro::Task<> runInitialConnectRetry(qint64 generation, int delayMs, std::shared_ptr<VoiceConnectRun> run);
    void tearDownPeerForInitialRetry();
    void clearInitialConnectBackendSessionState();
    void failSession(const QString &message, VoiceFailureKind kind, int attemptIndex, std::optional<QString> errorMessage);
    void failForAudioDevice(const QString &message, const QString &detail);
    void reportCallFailure(const QString &telemetryKind, const QString &detail, bool formFallback);
    void enterFailedState(const QString &message);
    QCoro::Task<> closeStaleMintedSession(RealtimeTokenResponse token);
    void armDurationCap();
    void armLiveStallWatchdog(qint64 generation);

    // 19.108 peer callbacks
    bool isCurrentPeer(QObject *sender) const;
    void onIceConnectionStateChanged(int state);
    void onLogOnly(const QString &text);
    void onRemoteDataChannelOpened(quintptr channel);
    void onDataChannelStateChanged(quintptr channel, int state);
    void onMessageReceived(quintptr channel, const QString &text, const QDateTime &receivedAt);
    void onMediaFailed(int failure, const QString &detail);

    // 19.109 telemetry
    bool shouldEmitOnboardingTelemetry() const { return m_config.mode == Mode::Onboarding; }
    void emitLifecycle(const QString &stage, const std::optional<QJsonObject> &metadata = std::nullopt);
    void trackClientOnlyLifecycleStage(const QString &stage, const std::optional<QJsonObject> &metadata,
                                       std::optional<qint64> sessionId, std::optional<qint64> msSinceMint);
    void trackVoiceConnectionEvent(const QString &event);
    std::optional<qint64> msSinceMint(const std::optional<QDateTime> &receivedAt = std::nullopt) const;
    qint64 msSinceMintForLog() const;
    void closeRealtimeSessionInBackground(SessionCloseSnapshot snapshot, QString failureStage, QString failureSource);
    void resetCallAccounting();

    // Fixed for the life of the session. The clock has to outlive it, since the drain tasks sleep
    // on it and the timings read it.
    Clock &m_clock;
    VoiceTransport *m_transport;
    RealtimeVoiceServices m_services;
    QString m_stunServer;

    State m_state;
    bool m_agentSpeaking = false;
    QList<VoiceCloseoutCheck::Line> m_transcript;
    std::optional<QString> m_currentTopic;
    std::optional<VoiceFailureKind> m_lastFailureKind;

    RealtimeVoiceSessionDelegate *m_delegate = nullptr;
    Config m_config;
    double m_maxCallDuration = 0;

    // Turns null by itself when the peer is destroyed, which is why channelOpen() tests it before
    // touching the channel.
    QPointer<VoicePeer> m_peer;
    // The user's mute of this call; a retry's new peer takes it on as it is made.
    bool m_micMuted = false;
    // Zero stands for no channel; channelOpen() then answers false and nothing is sent.
    quintptr m_dataChannel = 0;
    QSet<quintptr> m_activeEventChannels;

    // Set just after the first response.create has been sent successfully, so a failed send leaves
    // the next trigger free to try again.
    bool m_initialResponseSent = false;

    std::optional<QDateTime> m_callStartedAt;
    std::optional<QDateTime> m_mintReturnedAt;
    std::optional<qint64> m_backendSessionId;
    std::optional<QString> m_azureSessionId;
    bool m_mintSucceeded = false;
    int m_toolCallCount = 0;
    bool m_capWasHit = false;

    TaskHandle m_durationTimer;
    VoiceUsageAccumulator m_usage;

    // Gate of the whole drain: deferring raises it, finishing or clearing lowers it, and a wait
    // that wakes to find it down ends without telling the delegate.
    bool m_completionPending = false;
    std::optional<QString> m_pendingCompletionSummary;
    // Shared by the polling loop and the grace wait. Starting either replaces the other, so a
    // single wait at a time decides about the completion.
    TaskHandle m_pendingCompletionDrainTask;
    // Kept apart from the drain task because the buffer can go stale while no completion is
    // pending.
    TaskHandle m_outputAudioBufferFallbackTask;
    // Raised by output_audio_buffer.started and not by the audio deltas, which raise
    // m_agentSpeaking. Where buffer events do not come it stays false, and the audio done event
    // ends the speech directly.
    bool m_outputAudioBufferActive = false;
    bool m_activeResponseInProgress = false;
    // Lowered at response.created and raised by the first audio; at response.done its opposite is
    // what the code calls a silent response.
    bool m_activeResponseHadAudio = false;
    std::optional<QDateTime> m_completionDrainRequestedAt;
    // The three initial flags are a snapshot taken when the completion was deferred, so telemetry
    // can tell what it had to wait for; the drain does not decide by them.
    bool m_completionDrainInitialAgentSpeaking = false;
    bool m_completionDrainInitialOutputAudioBufferActive = false;
    bool m_completionDrainInitialResponseInProgress = false;
    std::optional<QString> m_completionDrainFinishReason;
    std::optional<qint64> m_completionDrainFinishWaitedMs;

    bool m_firstAudioLifecycleEmitted = false;
    bool m_dataChannelOpened = false;
    TaskHandle m_liveStallWatchdogTask;

    std::shared_ptr<VoiceConnectRun> m_connectTask;
    std::optional<SessionCloseSnapshot> m_unresolvedCancelledMintClose;
    qint64 m_connectGeneration = 0;
    int m_initialConnectAttemptIndex = 0;
    std::optional<qint64> m_initialConnectRetryOwnership;

    // Names arrive with the item events and are kept by call id, so that a later event that has no
    // name can be matched by its id.
    QHash<QString, QString> m_functionCallNamesByCallId;
    QSet<QString> m_processedFunctionCallIds;
    QList<PendingFunctionOutput> m_pendingFunctionOutputs;
    bool m_pendingToolFollowUpResponse = false;
    TaskHandle m_pendingFunctionOutputRetryTask;
    int m_pendingFunctionOutputRetryAttempt = 0;
    // These three counters appear in the drain metadata just when they are above zero, so a
    // missing key means none.
    int m_functionCallOutputsSent = 0;
    int m_toolFollowUpResponsesCreated = 0;
    int m_silentToolResponsesRecovered = 0;

    std::optional<QString> m_lastLifecycleStage;
    int m_nextTurnMetricIndex = 1;
    std::optional<VoiceTurnMetricDraft> m_currentTurnMetric;
    // Has priority over the current turn when output stops: a stop event is taken to belong to
    // this turn while the slot holds a draft.
    std::optional<VoiceTurnMetricDraft> m_pendingOutputTurnMetric;
};

// Lets Qt store the nested State in a QVariant. It has to stand at global scope, after the class
// is complete.
Q_DECLARE_METATYPE(RealtimeVoiceSession::State)
