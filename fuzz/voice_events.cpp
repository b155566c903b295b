// Realtime events from the speech service's data channel, one per line, into an onboarding
// session on a manual clock; a line starting with '+' moves the clock instead, so drains,
// fallbacks and output retries run too. Beyond not crashing: whatever the frames, the
// call's counters stay sane and a finished call never reports a negative duration.
#include "FuzzInput.h"
#include "core/ManualClock.h"
#include "voice/RealtimeVoiceSession.h"

#include <QCoreApplication>

namespace {

// No WebRTC stack: every send is refused, which exercises the bounded output retry.
class NoTransport final : public VoiceTransport
{
public:
    VoicePeer *createPeer(const VoicePeerSettings &, QObject *) override { return nullptr; }
};

void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// Out of the extern "C" entry point: g++ 12 gives the parts of a coroutine lambda inside an
// extern "C" function one and the same symbol, which fails to assemble.
int replayEvents(const uint8_t *data, size_t size)
{
    ManualClock clock;
    NoTransport transport;
    RealtimeVoiceSession::Config config;
    config.mode = RealtimeVoiceSession::Mode::Onboarding;
    config.maxCallDuration = RealtimeVoiceSession::onboardingMaxCallDuration;
    config.tokenProvider = []() -> QCoro::Task<Result<RealtimeTokenResponse, APIError>> {
        co_return APIError::invalidResponse();
    };
    RealtimeVoiceSession::Dependencies deps;
    deps.clock = &clock;
    deps.transport = &transport;
    deps.services = RealtimeVoiceServices{};
    RealtimeVoiceSession session(std::move(config), std::move(deps));
    session._testConfigureRealtimeObservability(7, clock.now());

    const QString text = FuzzInput::text(data, size);
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(u'+'))
            clock.advance(std::chrono::milliseconds(line.mid(1).toInt() % 30'000));
        else
            session._testHandleRealtimeEvent(line, clock.now());
    }
    clock.advance(std::chrono::milliseconds(60'000));
    const SessionCloseSnapshot snapshot = session.sessionCloseSnapshot();
    FuzzInput::check(!snapshot.toolCallCount || *snapshot.toolCallCount > 0);
    FuzzInput::check(!snapshot.durationSeconds || *snapshot.durationSeconds >= 0);
    session.end();
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    qInstallMessageHandler(quietMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return replayEvents(data, size);
}
