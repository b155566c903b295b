/*
 * Runs whole voice calls against a peer process and checks both ends: what the client played and
 * transcribed, and what the peer received. initTestCase starts the one peer, and its port goes
 * into the webrtc_url of the token that the fake backend hands out, so the session finds the peer
 * through its own token request. Call bundles backend, transport and session for a single
 * conversation; the dead microphone test puts the same layers under a job controller instead. The
 * peer serves the whole run, so tests that count offers compare with a figure read before their
 * call.
 */
#include "core/ApplicationInfo.h"
#include "harness/LoopbackVoicePeer.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "VoiceTestKit.h"
#include "voice/GStreamerVoiceTransport.h"
#include "voice/RealtimeVoiceSession.h"
#include "voice/VoiceEndpoints.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTest>

#include <cmath>

// A real call over loopback: GStreamer's webrtcbin against an aiortc peer that stands in
// for the speech service (tools/voice-peer), with the credential minted by the fake
// backend. A test tone goes in, the peer's tone comes out, and the peer speaks the
// realtime events. No microphone or speaker is opened: the source is a test tone and the
// sink is silent.

namespace {

const QString peerScript = QStringLiteral(PELLORA_SOURCE_DIR "/tools/voice-peer/realtime_peer.py");
const QString python = QStringLiteral("/usr/bin/python3");

// Spins this thread's event loop until the condition holds or the time is up. The condition runs
// many times, so it must bear repeating; one that calls peerStats() nests a wait of up to 5000 ms,
// which can carry the outer wait past its own deadline.
template<typename F>
bool waitFor(F condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Asked once more, so a condition met during the last pass still counts as success.
    return condition();
}

// The token reply for both kinds of call. Tests look for these values further on: the key in the
// Authorization header the peer saw, and 501 in the request that closes the session.
QJsonObject tokenFor(const QString &webrtcUrl)
{
    return QJsonObject{{"success", true},          {"ephemeral_key", "ek_loopback"}, {"webrtc_url", webrtcUrl},
                       {"model", "voice-rt"},      {"expires_at", "2026-12-15T03:00:00Z"},
                       {"agent_version", "v3"},    {"session_id", 501}};
}

} // namespace

class TestVoiceLoopback : public QObject
{
    Q_OBJECT

    LoopbackVoicePeer m_peer{peerScript, python};
    // Zero until initTestCase has started the peer; every peer address in this class is built from
    // it.
    quint16 m_port = 0;

    void resetPeerEnergy()
    {
        // The manager is declared before the reply so that it is destroyed after it. The other way
        // round it would delete the reply as its child, and the unique_ptr would delete it again.
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(
            nam.post(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/reset").arg(m_port))), QByteArray()));
        waitFor([&] { return reply->isFinished(); }, 5000);
    }

    // What the peer hears of its own tone when everything played is fed back into the
    // capture, as a speaker heard by the microphone.
    double echoLevel(bool echoCancellation, const QString &channel)
    {
        // The sink and source share a channel name, which joins them inside the process. Each
        // measurement uses its own channel, so no sound from one run reaches the other.
        Call call(m_port, QStringLiteral("normal"), echoCancellation,
                  QStringLiteral("interaudiosrc channel=%1").arg(channel),
                  QStringLiteral("interaudiosink channel=%1").arg(channel));
        call.session->start();
        // A call that never gets going returns -1, which no real level can be, and so cannot pass
        // for silence.
        if (!waitFor([&] { return call.playedBuffers > 50; }, 20000))
            return -1;
        QTest::qWait(3000); // the canceller converges
        // Reset after the settling time, so that the echo let through while the canceller was
        // still adapting stays out of the figure.
        resetPeerEnergy();
        QTest::qWait(3000);
        return peerStats().value("receivedRms").toDouble();
    }

    // Asks the peer for its figures over HTTP. A reply that is not a JSON object becomes an empty
    // one, whose values read as 0 or an empty string, so a polling caller just asks again.
    QJsonObject peerStats()
    {
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/stats").arg(m_port)))));
        waitFor([&] { return reply->isFinished(); }, 5000);
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    // Members are destroyed in reverse order: session, then transport, then fixture. The session
    // is given plain pointers to the transport and the client, so both must be declared before it.
    struct Call
    {
        ClientFixture fx;
        double playedPeak = 0;
        int playedBuffers = 0;
        std::unique_ptr<GStreamerVoiceTransport> transport;
        std::unique_ptr<RealtimeVoiceSession> session;

        // Sets up everything but does not dial; the test calls session->start() itself. The
        // default sink discards the sound yet keeps to the clock, so buffers are counted at
        // playing speed.
        Call(quint16 port, const QString &scenario, bool echoCancellation = false,
             const QString &source = QStringLiteral("audiotestsrc is-live=true wave=sine freq=660 volume=0.3"),
             const QString &sink = QStringLiteral("fakesink sync=true async=false"))
        {
            const QString url = QStringLiteral("http://127.0.0.1:%1/v1/realtime?scenario=%2&mode=onboarding").arg(port).arg(scenario);
            fx.backend.on("POST", VoiceEndpoints::realtimeTokenEndpoint(), FakeReply::json(200, tokenFor(url)));
            VoiceMediaSettings media;
            media.sourceDescription = source;
            media.sinkDescription = sink;
            media.echoCancellation = echoCancellation;
            // Keeps the loudest buffer level, not the latest, so a quiet moment at the time of
            // checking does no harm. The callback holds this, so a Call must stay where it was
            // built.
            media.onPlayedLevel = [this](double rms) {
                playedPeak = std::max(playedPeak, rms);
                ++playedBuffers;
            };
            transport = std::make_unique<GStreamerVoiceTransport>(media);
            RealtimeVoiceSession::Dependencies deps = liveDependencies(transport.get(), fx.client.get());
            deps.stunServer = QString(); // loopback needs none
            session = std::make_unique<RealtimeVoiceSession>(liveOnboardingConfig(fx.client.get()), std::move(deps));
        }
        ~Call()
        {
            // The call is ended while the transport and backend still exist, and the short wait
            // lets the event loop handle what ending it has queued before the members go.
            session->end();
            QTest::qWait(50);
        }
        // Matches a complete transcript line, so a greeting that has arrived in part does not
        // count yet.
        bool heard(const QString &text) const
        {
            for (const auto &line : session->transcript())
                if (line.text == text)
                    return true;
            return false;
        }
    };

private slots:
    void initTestCase()
    {
        const LoopbackVoicePeer::Start started = m_peer.start();
        // A machine that cannot run the peer skips the whole class; a peer that could run but did
        // not come up is a failure.
        if (started == LoopbackVoicePeer::Start::Unavailable)
            QSKIP(qPrintable(m_peer.reason()));
        QVERIFY2(started == LoopbackVoicePeer::Start::Running, qPrintable(m_peer.reason()));
        m_port = m_peer.port();
        // The peer stands on loopback, which may receive the offer only beside a loopback backend.
        QVERIFY(ApplicationInfo::applyCommandLine({QStringLiteral("pellora"), QStringLiteral("--api-base-url"),
                                                   QStringLiteral("http://127.0.0.1:%1").arg(m_port)}));
    }

    void cleanupTestCase() { m_peer.stop(); }

    void audioBothWaysAndScriptedEvents()
    {
        Call call(m_port, QStringLiteral("normal"));
        call.session->start();
        // Transcript, topic and token count are waited for together, because the comparisons below
        // need all three and one may arrive before another.
        QVERIFY2(waitFor([&] {
                     return call.heard(QStringLiteral("Hello from the loopback peer.")) && call.session->currentTopic()
                         && call.session->sessionCloseSnapshot().outputAudioTokens;
                 }, 20000),
                 qPrintable(call.session->state().message));
        QCOMPARE(call.session->state().kind, RealtimeVoiceSession::State::Kind::Live);
        QCOMPARE(call.session->currentTopic(), std::optional<QString>(QStringLiteral("Loopback")));
        QVERIFY(waitFor([&] { return call.playedBuffers > 50 && call.playedPeak > 0.05; }, 10000));
        // The opposite direction: the peer must report hearing the test tone that the client
        // sends.
        QVERIFY(waitFor([&] { return peerStats().value("receivedRms").toDouble() > 0.05; }, 10000));
        const QJsonObject stats = peerStats();
        QCOMPARE(stats.value("authorization").toString(), QStringLiteral("Bearer ek_loopback"));
        QCOMPARE(stats.value("contentType").toString(), QStringLiteral("application/sdp"));
        QStringList sent;
        for (const QJsonValue &e : stats.value("clientEvents").toArray())
            sent.append(e.toObject().value("type").toString());
        QVERIFY(sent.contains("response.create"));
        QVERIFY(sent.contains("conversation.item.create"));
        // Neither value is in the token, so both have to come in during the call. Comparing
        // optionals makes an absent value fail instead of reading as zero.
        const SessionCloseSnapshot snapshot = call.session->sessionCloseSnapshot();
        QCOMPARE(snapshot.azureSessionId, std::optional<QString>("sess_loopback"));
        QCOMPARE(snapshot.outputAudioTokens, std::optional<qint64>(22));
        qInfo("played peak %.3f over %d buffers; peer heard rms %.3f", call.playedPeak, call.playedBuffers,
              stats.value("receivedRms").toDouble());
    }

    void answerFailures_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<bool>("retries");
        QTest::addColumn<QString>("message");
        QTest::newRow("429 retries") << "sdp429" << true << QString();
        QTest::newRow("503 retries") << "sdp503" << true << QString();
        // The peer accepts the offer but sends no answer. That is expected to be final, unlike the
        // 429 and 503 rows, where the message column stays empty because the retry branch does not
        // read it.
        QTest::newRow("empty 200 fails") << "empty200" << false << QStringLiteral("Voice handshake failed (0).");
    }
    void answerFailures()
    {
        QFETCH(QString, scenario);
        QFETCH(bool, retries);
        QFETCH(QString, message);
        // The count includes offers from earlier tests. If it stands at 3, the retry branch waits
        // for 5: this call's first offer and one more. The state must still be Connecting then, so
        // a refused offer has not surfaced as a failure.
        const int offersBefore = peerStats().value("offers").toInt();
        Call call(m_port, scenario);
        call.session->start();
        if (retries) {
            QVERIFY(waitFor([&] { return peerStats().value("offers").toInt() >= offersBefore + 2; }, 10000));
            QCOMPARE(call.session->state().kind, RealtimeVoiceSession::State::Kind::Connecting);
        } else {
            QVERIFY(waitFor([&] { return call.session->state().kind == RealtimeVoiceSession::State::Kind::Failed; }, 10000));
            QCOMPARE(call.session->state().message, message);
        }
    }

    // Not a pass mark: the figures are printed for the record. The loop only has to carry
    // the tone without cancellation.
    void echoMeasurement()
    {
        const double without = echoLevel(false, QStringLiteral("voiceecho-off"));
        const double with = echoLevel(true, QStringLiteral("voiceecho-on"));
        QVERIFY2(without > 0.01, "the played tone did not loop back into the capture");
        // A level of 0.1 without cancellation and 0.01 with it gives 20 * log10(10) = 20 dB. The
        // fixed 99 avoids dividing by zero when nothing is left of the echo.
        const double attenuation = with > 0 ? 20 * std::log10(without / with) : 99;
        qInfo("echo: %.4f rms without webrtcdsp, %.4f with it: %.1f dB attenuation", without, with, attenuation);
    }

    // A capture device that fails mid-call (here a source whose stream errors after about
    // twelve seconds, as an unplugged microphone's does) ends the call from the pipeline's
    // bus: the job assistant says why, and the backend session is closed.
    void deadMicrophoneEndsTheCall()
    {
        // The fixture and the transport are declared before the controller and so outlive it,
        // which matters because its callbacks hold the client's pointer and a reference to the
        // transport.
        ClientFixture fx;
        APIClient *api = fx.client.get();
        const QString url = QStringLiteral("http://127.0.0.1:%1/v1/realtime?scenario=normal").arg(m_port);
        fx.backend.on("POST", VoiceEndpoints::jobAssistantTokenEndpoint(), FakeReply::json(200, tokenFor(url)));
        // Answers the requests that have no handler of their own, so the session-close and
        // lifecycle posts succeed and can be looked up afterwards.
        fx.backend.setDefaultHandler(
            [](const RecordedRequest &) { return FakeReply::json(200, QJsonObject{{"success", true}}); });
        VoiceMediaSettings media;
        // At 48000 samples a second, 4800 samples last 0.1 s, so 120 buffers make the twelve
        // seconds. The error must not come much sooner, since the call has to be live before it
        // fails.
        media.sourceDescription = QStringLiteral(
            "audiotestsrc is-live=true wave=sine freq=660 volume=0.3 samplesperbuffer=4800 ! identity error-after=120");
        media.sinkDescription = QStringLiteral("fakesink sync=true async=false");
        media.echoCancellation = false;
        GStreamerVoiceTransport transport(media);
        JobVoiceAssistantController::Dependencies deps;
        deps.makeSession = [api, &transport](qint64 jobId) {
            RealtimeVoiceSession::Config config = RealtimeVoiceSession::Config::jobAssistant(jobId);
            config.tokenProvider = [api, jobId] { return VoiceEndpoints::fetchJobAssistantToken(*api, jobId); };
            RealtimeVoiceSession::Dependencies d = liveDependencies(&transport, api);
            d.stunServer = QString();
            // Deletion is left to the event loop, so the controller can let go of a session while
            // one of its signals is still being delivered.
            return JobVoiceAssistantController::SessionPointer(new RealtimeVoiceSession(std::move(config), std::move(d)),
                                                               [](RealtimeVoiceSession *s) { s->deleteLater(); });
        };
        deps.checkMicPermission = []() -> QCoro::Task<bool> { co_return true; };
        deps.closeSession = [api](SessionCloseSnapshot snapshot, CancellationToken cancel) {
            return VoiceEndpoints::closeRealtimeSession(*api, std::move(snapshot), 2, std::nullopt, std::move(cancel));
        };
        JobVoiceAssistantController controller(std::move(deps), JobVoiceAssistantController::closeSettleTimeout);
        // Remembers that the call was live at some point, as the phase has moved on to Failed by
        // the time it is checked. Connected before startCall so that no change is missed.
        bool wasLive = false;
        connect(&controller, &JobVoiceAssistantController::phaseChanged, this,
                [&] { wasLive = wasLive || controller.phase() == JobVoiceAssistantController::Live; });

        controller.startCall(77);
        QVERIFY(waitFor([&] { return controller.phase() == JobVoiceAssistantController::Failed; }, 30000));
        QVERIFY(wasLive);
        QCOMPARE(controller.failureMessage(),
                 QStringLiteral("Voice lost the microphone. Check that one is connected, then try again."));
        const QString closePath = QStringLiteral("/api/roleseek/voice-onboarding/session-close");
        QVERIFY(waitFor([&] { return fx.backend.requestCount("POST", closePath) == 1; }, 5000));
        // The id from the token has to come back here, which ties the close to the session that
        // the backend opened.
        QCOMPARE(fx.backend.requests("POST", closePath).constFirst().jsonObject().value("sessionId").toInt(), 501);
        // The metadata is compared as a whole object, so an extra field would fail the match as
        // surely as a wrong kind.
        const auto reported = [&] {
            for (const RecordedRequest &r : fx.backend.requests("POST", "/api/roleseek/voice-onboarding/lifecycle-event"))
                if (r.jsonObject().value("stage").toString() == u"session_error"
                    && r.jsonObject().value("metadata").toObject() == QJsonObject{{"kind", "audioSession"}})
                    return true;
            return false;
        };
        QVERIFY(waitFor(reported, 5000));
    }

    void channelThatNeverOpensRetries()
    {
        // The call is expected to reach Live even though its channel has not opened, so the state
        // alone would not show the trouble. The second offer does, and its 20 s limit leaves room
        // for the watchdog and the new connection.
        const int offersBefore = peerStats().value("offers").toInt();
        Call call(m_port, QStringLiteral("nochannel"));
        call.session->start();
        QVERIFY(waitFor([&] { return call.session->state().kind == RealtimeVoiceSession::State::Kind::Live; }, 10000));
        // The watchdog gives the channel 10 s, then the call connects again.
        QVERIFY(waitFor([&] { return peerStats().value("offers").toInt() >= offersBefore + 2; }, 20000));
    }
};

// The moc output is included after the class because Q_OBJECT is used in a .cpp, not in a header.
PELLORA_TEST_GUILESS_MAIN(TestVoiceLoopback)
#include "tst_voiceloopback.moc"
