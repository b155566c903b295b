/*
 * Stands in for the outside world of a voice call: peer connection, transport, token mint, SDP
 * exchange and closing, all answered from values the test sets. VoiceRig wires these to a real
 * session on a manual clock; the session calls out through the recorder's functions and the fake
 * transport, and the test plays events back through the fake peer. Answers come at once unless a
 * VoiceGate holds them. After moving the clock or opening a gate, the event loop has to run before
 * results are read, which settle() does. Two further helpers configure a session over live
 * services instead.
 */
#pragma once

#include "core/ManualClock.h"
#include "voice/JobVoiceAssistantController.h"
#include "voice/RealtimeVoiceSession.h"
#include "voice/VoiceEndpoints.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QJsonDocument>
#include <QPointer>

#include <deque>

// Runs what awaits a signal: QCoro resumes those through the event loop.
inline void settle()
{
    // One pass may queue work for the next, as when a resumed coroutine awaits another signal, so
    // several are made. The count is fixed and processEvents() does not wait for new events, so
    // idle passes end quickly.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// An onboarding call over the test's client and a real transport: its token from the
// credential endpoint, its services live.
inline RealtimeVoiceSession::Config liveOnboardingConfig(APIClient *api)
{
    RealtimeVoiceSession::Config config;
    config.mode = RealtimeVoiceSession::Mode::Onboarding;
    config.maxCallDuration = RealtimeVoiceSession::onboardingMaxCallDuration;
    // The client is captured as a plain pointer and has to outlive each session that may still ask
    // for a token.
    config.tokenProvider = [api] { return VoiceEndpoints::fetchRealtimeToken(*api); };
    return config;
}

inline RealtimeVoiceSession::Dependencies liveDependencies(VoiceTransport *transport, APIClient *api)
{
    RealtimeVoiceSession::Dependencies deps;
    deps.transport = transport;
    deps.services = RealtimeVoiceServices::live(api);
    return deps;
}

// A peer connection that answers at once and lets the test play the stack's reports.
class FakeVoicePeer final : public VoicePeer
{
    Q_OBJECT
public:
    using VoicePeer::VoicePeer;
    static constexpr quintptr channelId = 1;

    bool makeChannel = true;
    bool open = false;
    int refuseSends = 0; // refuse this many sends (negative: all)
    QStringList sent;
    bool muted = false;
    // Whether the microphone was muted when the offer was made, before any sound could leave.
    bool mutedAtOffer = false;
    bool closed = false;

    bool createDataChannel(const QString &) override { return makeChannel; }
    // 0 stands for no channel, which is why the fake's own id is 1.
    quintptr localChannelId() const override { return makeChannel ? channelId : 0; }
    bool channelIsOpen(quintptr channel) const override { return channel == channelId && open; }
    bool sendText(quintptr channel, const QString &text) override
    {
        if (!channelIsOpen(channel))
            return false;
        // With 2, two sends fail and the third goes through; with -1 the count never moves and all
        // fail. A send on a closed channel has already been turned away above and does not use up
        // a refusal.
        if (refuseSends != 0) {
            if (refuseSends > 0)
                --refuseSends;
            return false;
        }
        sent.append(text);
        return true;
    }
    QCoro::Task<Outcome> createOffer() override
    {
        mutedAtOffer = muted;
        co_return Outcome{QStringLiteral("v=0 offer"), {}};
    }
    QCoro::Task<Outcome> setLocalDescription(QString) override { co_return Outcome{}; }
    QCoro::Task<Outcome> setRemoteAnswer(QString) override { co_return Outcome{}; }
    void setMicMuted(bool m) override { muted = m; }
    // Only notes the call: open keeps its value and no signal is emitted.
    void close() override { closed = true; }

    void openChannel()
    {
        // Set before the signal, so that a handler sending from within it finds the channel open.
        open = true;
        emit dataChannelStateChanged(channelId, ChannelOpen);
    }
    void deliver(const QJsonObject &event, const QDateTime &at)
    {
        emit messageReceived(channelId, QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)), at);
    }
    // Reads the type back from each sent text in order; a text without one gives an empty string,
    // so positions still match those in sent.
    QStringList sentTypes() const
    {
        QStringList types;
        for (const QString &text : sent)
            types.append(QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("type")).toString());
        return types;
    }
};

class FakeVoiceTransport final : public VoiceTransport
{
public:
    bool failCreate = false;
    bool microphone = true;
    // What the computer lacks for a call; empty when nothing.
    QString missing;
    // Peers belong to the parent given to createPeer(). An entry turns null when its peer is
    // destroyed but keeps its place, so last() can be null even when the list is not empty.
    QList<QPointer<FakeVoicePeer>> peers;

    VoicePeer *createPeer(const VoicePeerSettings &, QObject *parent) override
    {
        if (failCreate)
            return nullptr;
        auto *peer = new FakeVoicePeer(parent);
        peers.append(peer);
        return peer;
    }
    bool microphoneAvailable() override { return microphone; }
    QString missingCallSupport() override { return missing; }
    FakeVoicePeer *last() const { return peers.isEmpty() ? nullptr : peers.last().data(); }
};

// Holds an asynchronous answer until the test releases it.
class VoiceGate : public QObject
{
    Q_OBJECT
public:
    bool isOpen = false;
    void release()
    {
        // Opened before the signal, so a wait that begins from now on passes straight through. The
        // gate has no way back to closed. Settling here means the held coroutine has been resumed
        // by the time release() returns.
        isOpen = true;
        emit opened();
        settle();
    }
    static QCoro::Task<> wait(QPointer<VoiceGate> gate)
    {
        // No gate means no hold, which is how the recorder answers by default.
        if (!gate || gate->isOpen)
            co_return;
        auto opened = qCoro(gate.data(), &VoiceGate::opened);
        co_await opened;
    }
signals:
    void opened();
};

// Everything the session sends out, and scripted answers for its mints and exchanges.
struct VoiceRecorder
{
    struct Lifecycle
    {
        QString stage;
        std::optional<qint64> sessionId;
        std::optional<qint64> msSinceMint;
        std::optional<QJsonObject> metadata;
    };
    struct Observability
    {
        qint64 sessionId;
        QJsonArray turnMetrics;
        QJsonArray routeEvents;
    };
    struct Analytics
    {
        QString event;
        QVariantMap properties;
    };

    QList<Lifecycle> lifecycle;
    QList<VoiceEndpoints::ConnectFailure> failures;
    QList<Observability> observability;
    QList<Analytics> analytics;
    QList<SessionCloseSnapshot> closes;
    QList<int> closeAttempts;
    bool closeConfirms = true;
    QList<QUrl> sdpUrls;
    QStringList sdpKeys;
    // Scripted mints, one per attempt; once used up every mint succeeds.
    std::deque<Result<RealtimeTokenResponse, APIError>> mints;
    // Taken from the front, one per exchange; once used up, each exchange succeeds with a stock
    // answer.
    std::deque<Result<QString, VoiceConnectError>> answers;
    int mintCount = 0;
    QPointer<VoiceGate> mintGate;
    QPointer<VoiceGate> closeGate;

    static RealtimeTokenResponse token(qint64 sessionId = 42)
    {
        RealtimeTokenResponse t;
        t.success = true;
        t.ephemeralKey = QStringLiteral("ek_test_secret");
        t.webrtcUrl = QStringLiteral("https://realtime.example/v1/calls");
        t.model = QStringLiteral("voice-rt");
        t.sessionId = sessionId;
        return t;
    }

    QStringList stages() const
    {
        QStringList out;
        for (const auto &l : lifecycle)
            out.append(l.stage);
        return out;
    }
    QStringList events() const
    {
        QStringList out;
        for (const auto &a : analytics)
            out.append(a.event);
        return out;
    }

    RealtimeVoiceSession::TokenProvider tokenProvider()
    {
        // The lambda only passes the recorder's address on to a static coroutine, so nothing
        // depends on the lambda living through the wait. The recorder itself has to.
        return [this]() -> QCoro::Task<Result<RealtimeTokenResponse, APIError>> { return mint(this); };
    }
    static QCoro::Task<Result<RealtimeTokenResponse, APIError>> mint(VoiceRecorder *self)
    {
        // Counted before the gate, so a test can see that a mint was asked for while its answer is
        // still held.
        ++self->mintCount;
        auto gate = VoiceGate::wait(self->mintGate);
        co_await gate;
        // Default tokens get their session id from the count: 42 for the first mint, 43 for the
        // second. Scripted mints count too, so after one of those the next default token carries
        // 43.
        if (self->mints.empty())
            co_return token(42 + self->mintCount - 1);
        auto next = self->mints.front();
        self->mints.pop_front();
        co_return next;
    }

    RealtimeVoiceServices services()
    {
        RealtimeVoiceServices s;
        // Keeps the address and key for the test to read; the offer and the cancellation token are
        // ignored, so cancelling does not cut the answer short.
        s.exchangeSdp = [this](QUrl url, QString key, QString, CancellationToken) -> QCoro::Task<Result<QString, VoiceConnectError>> {
            sdpUrls.append(url);
            sdpKeys.append(key);
            return answer(this);
        };
        s.postLifecycle = [this](QString stage, std::optional<qint64> sid, std::optional<qint64> ms, std::optional<QJsonObject> meta) {
            lifecycle.append({stage, sid, ms, meta});
        };
        s.postConnectFailure = [this](VoiceEndpoints::ConnectFailure f) { failures.append(f); };
        s.postObservability = [this](qint64 sid, QJsonArray turns, QJsonArray routes) {
            observability.append({sid, turns, routes});
        };
        s.closeSession = [this](SessionCloseSnapshot snapshot, int attempts, std::optional<std::chrono::milliseconds>) {
            // Noted before the answer is awaited, so a close held by closeGate is already visible
            // in the lists.
            closes.append(snapshot);
            closeAttempts.append(attempts);
            return close(this);
        };
        // Both kinds of analytics go into one list, in the order they were sent.
        s.onboardingAnalytics = [this](const QString &e, const QVariantMap &p) { analytics.append({e, p}); };
        s.jobAnalytics = [this](const QString &e, const QVariantMap &p) { analytics.append({e, p}); };
        return s;
    }
    static QCoro::Task<Result<QString, VoiceConnectError>> answer(VoiceRecorder *self)
    {
        if (self->answers.empty())
            co_return QStringLiteral("v=0 answer");
        auto next = self->answers.front();
        self->answers.pop_front();
        co_return next;
    }
    static QCoro::Task<bool> close(VoiceRecorder *self)
    {
        auto gate = VoiceGate::wait(self->closeGate);
        co_await gate;
        // Read after the gate, so a test may still change the outcome while the close is held.
        co_return self->closeConfirms;
    }
};

// A session over the fakes on a manual clock.
struct VoiceRig
{
    ManualClock clock;
    FakeVoiceTransport transport;
    VoiceRecorder recorder;
    // Declared last and so destroyed first, while the clock, transport and recorder it points to
    // still exist.
    std::unique_ptr<RealtimeVoiceSession> session;

    explicit VoiceRig(RealtimeVoiceSession::Mode mode = RealtimeVoiceSession::Mode::Onboarding, double cap = 570)
    {
        RealtimeVoiceSession::Config config;
        config.mode = mode;
        config.jobId = 77;
        config.maxCallDuration = cap;
        config.tokenProvider = recorder.tokenProvider();
        RealtimeVoiceSession::Dependencies deps;
        deps.clock = &clock;
        deps.transport = &transport;
        deps.services = recorder.services();
        deps.stunServer = QString();
        session = std::make_unique<RealtimeVoiceSession>(std::move(config), std::move(deps));
    }
    FakeVoicePeer *peer() const { return transport.last(); }
    RealtimeVoiceSession::State::Kind state() const { return session->state().kind; }
    // Starts and opens the channel: a live call with its opening response sent.
    void goLive()
    {
        session->start();
        // Nothing runs the event loop in between, so start() must already have made a peer:
        // failCreate has to be off, or peer() is null here.
        peer()->openChannel();
    }
    void send(const QJsonObject &event) { peer()->deliver(event, clock.now()); }
    void send(const QString &type) { send(QJsonObject{{QStringLiteral("type"), type}}); }
    void advance(int ms)
    {
        clock.advance(std::chrono::milliseconds(ms));
        // Moving the clock wakes its timers; whatever then awaits a signal needs the event loop as
        // well.
        settle();
    }
    // Moves the clock in steps, as polls count their steps.
    void advanceInSteps(int ms, int step = 250)
    {
        // The last step is cut to what remains: 600 in steps of 250 moves 250, 250 and 100. The
        // step has to be above zero for the loop to end.
        for (int done = 0; done < ms; done += step)
            advance(std::min(step, ms - done));
    }
};
