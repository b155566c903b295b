#include "ControllerRig.h"
#include "harness/Await.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include <QSignalSpy>
#include <QTest>

// The per-job voice assistant: its phases over real sessions on fake peer connections and
// a manual clock, the microphone check, and closes that are bounded and sent again.

namespace {

using Phase = JobVoiceAssistantController::Phase;

// What the control says while an earlier call's close is not confirmed: why no call starts,
// and what lifts it.
const QString pendingCloseText = QStringLiteral(
    "Last call not closed yet. Talk tries to close it again; if that keeps failing, quit and reopen Pellora.");

QStringList sessionIds(const QList<SessionCloseSnapshot> &closes)
{
    QStringList ids;
    for (const SessionCloseSnapshot &close : closes)
        ids.append(close.backendSessionId ? QString::number(*close.backendSessionId) : QStringLiteral("none"));
    return ids;
}

// Leaves one or two closes the backend did not confirm and returns their backend session
// ids, oldest first.
QStringList leavePendingCloses(ControllerRig &rig, int count)
{
    const int before = int(rig.controllerCloses.size());
    if (count == 1) {
        rig.closeAnswers = {false};
        rig.controller->startCall(7);
        rig.controller->endCall();
    } else {
        // Ended while its credential was on the way: the session's own close of the late
        // credential is not confirmed either, and joins the call's close in the list.
        VoiceGate mint;
        rig.recorder.mintGate = &mint;
        rig.recorder.closeConfirms = false;
        rig.closeAnswers = {false, false};
        rig.controller->startCall(7);
        rig.controller->endCall();
        mint.release();
        rig.recorder.closeConfirms = true;
    }
    rig.closeAnswers.clear();
    return sessionIds(rig.controllerCloses.mid(before));
}

} // namespace

class TestJobVoiceAssistantController : public QObject
{
    Q_OBJECT
private slots:
    void callLifeWithConfirmedClose()
    {
        ControllerRig rig;
        QVERIFY(!rig.controller->isInCall());
        rig.controller->startCall(7);
        QCOMPARE(rig.madeFor, QList<qint64>{7});
        QCOMPARE(rig.phase(), Phase::Live);
        QVERIFY(rig.controller->isInCall());
        rig.transport.last()->openChannel();
        rig.transport.last()->deliver(QJsonObject{{"type", "output_audio_buffer.started"}}, rig.clock.now());
        QVERIFY(rig.controller->agentSpeaking());
        VoiceGate gate;
        rig.closeGate = &gate;
        rig.controller->endCall();
        QCOMPARE(rig.phase(), Phase::Ending);
        QVERIFY(!rig.controller->agentSpeaking());
        rig.controller->endCall(); // nothing in ending
        rig.controller->startCall(7); // nor a new call
        QCOMPARE(rig.madeFor.size(), 1);
        gate.release();
        QCOMPARE(rig.phase(), Phase::Idle);
        QCOMPARE(rig.controllerCloses.size(), 1);
        QCOMPARE(rig.controllerCloses[0].backendSessionId, std::optional<qint64>(42));
        QCOMPARE(rig.controller->pendingCloseCount(), 0);
    }

    void startTwiceStartsOnce()
    {
        ControllerRig rig;
        VoiceGate mic;
        rig.micGate = &mic;
        rig.controller->startCall(7);
        rig.controller->startCall(7);
        QCOMPARE(rig.phase(), Phase::Preparing);
        mic.release();
        QCOMPARE(rig.madeFor.size(), 1);
    }

    void endDuringTheMicrophoneCheck()
    {
        ControllerRig rig;
        VoiceGate mic;
        rig.micGate = &mic;
        rig.controller->startCall(7);
        rig.controller->endCall();
        QCOMPARE(rig.phase(), Phase::Idle);
        mic.release();
        QCOMPARE(rig.phase(), Phase::Idle);
        QVERIFY(rig.madeFor.isEmpty());
    }

    void microphoneRefused()
    {
        ControllerRig rig;
        rig.micGranted = false;
        rig.controller->startCall(7);
        QCOMPARE(rig.phase(), Phase::Failed);
        QCOMPARE(rig.controller->failureMessage(), JobVoiceAssistantController::micPermissionCopy);
        QVERIFY(rig.controller->failureMessage().contains("sound settings"));
        rig.controller->endCall();
        QCOMPARE(rig.phase(), Phase::Idle);
    }

    // Without GStreamer's WebRTC parts no call can connect: the control says what to
    // install, whether or not the missing libraries also hid the microphone, and asks the
    // backend for no voice session.
    void missingCallSupportMintsNothing_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("microphone");
        QTest::newRow("library") << "GStreamer" << false;
        QTest::newRow("plugin") << "GStreamer's WebRTC plugin (webrtcbin)" << true;
    }
    void missingCallSupportMintsNothing()
    {
        QFETCH(QString, missing);
        QFETCH(bool, microphone);
        ManualClock clock;
        ClientFixture fx(false, {}, &clock);
        fx.backend.on("POST", VoiceEndpoints::jobAssistantTokenEndpoint(),
                      FakeReply::json(200, QJsonObject{{"success", true}, {"ephemeral_key", "ek_unusable"},
                                                       {"webrtc_url", "https://realtime.example/v1/calls"},
                                                       {"model", "voice-rt"}, {"expires_at", "2026-12-15T03:00:00Z"},
                                                       {"agent_version", "v3"}, {"session_id", 62}}));
        FakeVoiceTransport transport;
        transport.failCreate = true;
        transport.microphone = microphone;
        transport.missing = missing;
        APIClient *api = fx.client.get();
        JobVoiceAssistantController::Dependencies deps;
        deps.clock = &clock;
        deps.transport = &transport;
        deps.makeSession = [api, &transport, &clock](qint64 jobId) {
            RealtimeVoiceSession::Config config = RealtimeVoiceSession::Config::jobAssistant(jobId);
            config.tokenProvider = [api, jobId] { return VoiceEndpoints::fetchJobAssistantToken(*api, jobId); };
            RealtimeVoiceSession::Dependencies sessionDeps;
            sessionDeps.clock = &clock;
            sessionDeps.transport = &transport;
            sessionDeps.services = RealtimeVoiceServices::live(api);
            sessionDeps.stunServer = QString();
            return JobVoiceAssistantController::SessionPointer(
                new RealtimeVoiceSession(std::move(config), std::move(sessionDeps)),
                [](RealtimeVoiceSession *s) { s->deleteLater(); });
        };
        deps.closeSession = [](SessionCloseSnapshot, CancellationToken) -> QCoro::Task<bool> { co_return true; };
        JobVoiceAssistantController controller(std::move(deps), std::chrono::seconds(10));
        controller.startCall(7);
        QTRY_COMPARE(controller.phase(), Phase::Failed);
        QCOMPARE(fx.backend.requestCount("POST", VoiceEndpoints::jobAssistantTokenEndpoint()), 0);
        QCOMPARE(controller.failureMessage(), JobVoiceAssistantController::missingSupportCopy(missing));
        QCOMPARE(controller.failureMessage(),
                 QStringLiteral("Voice chat needs GStreamer's WebRTC support, and %1 is not installed.").arg(missing));
        QCOMPARE(controller.statusText(), controller.failureMessage());
        controller.endCall();
        QCOMPARE(controller.phase(), Phase::Idle);
    }

    // Closes the backend did not confirm are sent again, oldest first, before the next call;
    // the call is made only once every one of them is confirmed. Answers are one letter per
    // close sent again: y confirmed, n not.
    void pendingClosesBeforeTheNextCall_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("resent");
        QTest::addColumn<bool>("callMade");
        QTest::addColumn<int>("left");
        QTest::newRow("one, confirmed: the call is made") << 1 << "y" << 1 << true << 0;
        QTest::newRow("one, not confirmed: no call") << 1 << "n" << 1 << false << 1;
        QTest::newRow("two, both confirmed, oldest first") << 2 << "yy" << 2 << true << 0;
        QTest::newRow("two, the oldest not confirmed: the second waits") << 2 << "n" << 1 << false << 2;
        QTest::newRow("two, the second not confirmed") << 2 << "yn" << 2 << false << 1;
    }
    void pendingClosesBeforeTheNextCall()
    {
        QFETCH(int, pending);
        QFETCH(QString, answers);
        QFETCH(int, resent);
        QFETCH(bool, callMade);
        QFETCH(int, left);
        ControllerRig rig;
        const QStringList ids = leavePendingCloses(rig, pending);
        QCOMPARE(rig.controller->pendingCloseCount(), pending);
        const int mintsBefore = rig.recorder.mintCount;
        const int closesBefore = int(rig.controllerCloses.size());
        for (QChar answer : answers)
            rig.closeAnswers.push_back(answer == u'y');

        rig.controller->startCall(8);
        QCOMPARE(sessionIds(rig.controllerCloses.mid(closesBefore)), ids.mid(0, resent));
        QCOMPARE(rig.madeFor.contains(8), callMade);
        QCOMPARE(rig.recorder.mintCount > mintsBefore, callMade); // no credential without every close
        QCOMPARE(rig.phase(), callMade ? Phase::Live : Phase::Failed);
        QCOMPARE(rig.controller->pendingCloseCount(), left);
        if (callMade)
            return;
        QCOMPARE(rig.controller->failureMessage(), pendingCloseText);

        // The close that was not confirmed stays first and goes out first at the next start.
        rig.controller->endCall();
        QCOMPARE(rig.phase(), Phase::Idle);
        const int retriedFrom = int(rig.controllerCloses.size());
        rig.controller->startCall(9);
        QCOMPARE(sessionIds(rig.controllerCloses.mid(retriedFrom)), ids.mid(pending - left));
        QCOMPARE(rig.phase(), Phase::Live);
        QCOMPARE(rig.controller->pendingCloseCount(), 0);
    }

    // A pending close that outlasts its time-out is not confirmed: the start fails, the
    // close stays first, and its request is abandoned.
    void pendingCloseTimingOut()
    {
        ControllerRig rig;
        leavePendingCloses(rig, 1);
        VoiceGate gate;
        rig.closeGate = &gate;
        rig.controller->startCall(8);
        rig.advance(9'999);
        QCOMPARE(rig.phase(), Phase::Preparing);
        QVERIFY(!rig.closeTokens.last().isCancelled());
        rig.advance(1);
        QCOMPARE(rig.phase(), Phase::Failed);
        QCOMPARE(rig.controller->failureMessage(), pendingCloseText);
        QVERIFY(rig.closeTokens.last().isCancelled());
        QCOMPARE(rig.controller->pendingCloseCount(), 1);
        QCOMPARE(rig.recorder.mintCount, 1);
        gate.release(); // the abandoned close's late answer confirms nothing
        QCOMPARE(rig.controller->pendingCloseCount(), 1);
    }

    // Cancel while a pending close is out: the control is idle at once; the close settles on
    // its own, and until it has, no other start can send it a second time.
    void cancelWhileAPendingCloseIsOut_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("then confirmed") << true;
        QTest::newRow("then not confirmed") << false;
    }
    void cancelWhileAPendingCloseIsOut()
    {
        QFETCH(bool, confirmed);
        ControllerRig rig;
        leavePendingCloses(rig, 1);
        VoiceGate gate;
        rig.closeGate = &gate;
        rig.closeAnswers = {confirmed};
        rig.controller->startCall(8);
        QCOMPARE(rig.controllerCloses.size(), 2);
        rig.controller->endCall();
        QCOMPARE(rig.phase(), Phase::Idle);
        rig.controller->startCall(8);
        QCOMPARE(rig.phase(), Phase::Idle);
        QCOMPARE(rig.controllerCloses.size(), 2);
        gate.release();
        QCOMPARE(rig.phase(), Phase::Idle);
        QCOMPARE(rig.madeFor, QList<qint64>{7});
        QCOMPARE(rig.controller->pendingCloseCount(), confirmed ? 0 : 1);

        rig.controller->startCall(8);
        QCOMPARE(rig.phase(), Phase::Live);
        QCOMPARE(rig.controllerCloses.size(), confirmed ? 2 : 3);
    }

    // What ends the wait for a close the backend did not confirm, over the real client: any
    // answer the service sends as a reply, its refusal of a session it no longer holds
    // included, confirms it, and the call is made; an error status after the close's two
    // attempts leaves it first in the list, and the control says why no call starts.
    void whatEndsTheWaitForAPendingClose_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("callMade");
        QTest::newRow("confirmed") << 200 << QJsonObject{{"success", true}} << 1 << true;
        QTest::newRow("refused: the session is gone")
            << 200 << QJsonObject{{"success", false}, {"error", "Session not found"}} << 1 << true;
        QTest::newRow("an error status") << 404 << QJsonObject{{"error", "Session not found"}} << 2 << false;
        QTest::newRow("the service down") << 503 << QJsonObject{{"error", "down"}} << 2 << false;
    }
    void whatEndsTheWaitForAPendingClose()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(int, attempts);
        QFETCH(bool, callMade);
        ControllerRig rig;
        leavePendingCloses(rig, 1);
        ClientFixture fx(false, {}, &rig.clock);
        const QString closePath = QStringLiteral("/api/roleseek/voice-onboarding/session-close");
        fx.backend.on("POST", closePath, FakeReply::json(status, answer));
        rig.closeThrough = [&fx](SessionCloseSnapshot s, CancellationToken cancel) {
            return VoiceEndpoints::closeRealtimeSession(*fx.client, std::move(s), 2, std::nullopt, std::move(cancel));
        };

        rig.controller->startCall(8);
        const int timers = rig.clock.pendingSleeps(); // the close's time-out among them
        for (int attempt = 1; attempt < attempts; ++attempt) {
            // The close's pause before its next attempt.
            spinUntil([&] { return rig.clock.pendingSleeps() > timers; });
            rig.advance(500);
        }
        spinUntil([&] { return rig.phase() != Phase::Preparing; });
        QCOMPARE(fx.backend.requestCount("POST", closePath), attempts);
        QCOMPARE(rig.madeFor.contains(8), callMade);
        QCOMPARE(rig.controller->pendingCloseCount(), callMade ? 0 : 1);
        if (callMade)
            return;
        QCOMPARE(rig.phase(), Phase::Failed);
        QCOMPARE(rig.controller->failureMessage(), pendingCloseText);
        QCOMPARE(rig.controller->statusText(), pendingCloseText);
    }

    // The close over the real client: one that outlasts its time-out has its request
    // aborted (the connection is dropped), and no second attempt follows.
    void timedOutCloseAbortsItsRequest()
    {
        ManualClock clock;
        ClientFixture fx(false, {}, &clock);
        fx.backend.on("POST", "/api/roleseek/voice-onboarding/session-close", FakeReply::noResponse());
        SessionCloseSnapshot snapshot;
        snapshot.mintSucceeded = true;
        snapshot.backendSessionId = 42;
        const auto close = [&fx](SessionCloseSnapshot s, CancellationToken cancel) {
            return VoiceEndpoints::closeRealtimeSession(*fx.client, std::move(s), 2, std::nullopt, std::move(cancel));
        };
        Pending<JobVoiceAssistantController::CloseOutcome> outcome(
            JobVoiceAssistantController::boundedClose(snapshot, close, std::chrono::seconds(10), nullptr, clock));
        QVERIFY(fx.backend.waitForRequestCount(1));
        QCOMPARE(fx.backend.openConnectionCount(), 1);
        clock.advance(std::chrono::seconds(10));
        QCOMPARE(outcome.result(), JobVoiceAssistantController::CloseOutcome::TimedOut);
        spinUntil([&] { return fx.backend.openConnectionCount() == 0; });
        clock.advance(std::chrono::seconds(1));
        settle();
        QCOMPARE(fx.backend.requestCount(), 1);
    }

    void closeWaitsForTheConnectSequence()
    {
        ControllerRig rig;
        VoiceGate mint;
        rig.recorder.mintGate = &mint;
        rig.controller->startCall(7);
        QCOMPARE(rig.phase(), Phase::Connecting);
        rig.controller->endCall();
        QCOMPARE(rig.phase(), Phase::Ending);
        QCOMPARE(rig.controllerCloses.size(), 0);
        mint.release();
        // The mint that arrived late was closed by the session; the owner's close follows.
        QCOMPARE(rig.recorder.closes.size(), 1);
        QCOMPARE(rig.controllerCloses.size(), 1);
        QVERIFY(!rig.controllerCloses[0].mintSucceeded);
        QCOMPARE(rig.phase(), Phase::Idle);
    }

    void sessionFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("rate limit") << 429 << JobVoiceAssistantController::rateLimitCopy;
        QTest::newRow("other") << 404 << JobVoiceAssistantController::genericFailureCopy;
    }
    void sessionFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        ControllerRig rig;
        for (int i = 0; i < 4; ++i)
            rig.recorder.mints.push_back(APIError::serverError(status));
        rig.controller->startCall(7);
        for (int delay : {1000, 3000, 8000}) // through the retries of a rate limit
            rig.advance(delay);
        QCOMPARE(rig.phase(), Phase::Failed);
        QCOMPARE(rig.controller->failureMessage(), message);
        rig.controller->endCall();
        QCOMPARE(rig.phase(), Phase::Idle);
    }

    // A dead microphone ends the call with the session's own words and closes it.
    void deviceFailureEndsTheCallWithItsMessage()
    {
        ControllerRig rig;
        rig.controller->startCall(7);
        rig.transport.last()->openChannel();
        QCOMPARE(rig.phase(), Phase::Live);
        emit rig.transport.last()->mediaFailed(VoicePeer::CaptureFailed, QStringLiteral("Device disconnected"));
        QCOMPARE(rig.phase(), Phase::Failed);
        QCOMPARE(rig.controller->failureMessage(),
                 QStringLiteral("Voice lost the microphone. Check that one is connected, then try again."));
        QCOMPARE(rig.controllerCloses.size(), 1);
        QCOMPARE(rig.controllerCloses[0].backendSessionId, std::optional<qint64>(42));
    }

    void durationCapShowsItsFailure()
    {
        ControllerRig rig;
        rig.controller->startCall(7);
        rig.transport.last()->openChannel();
        rig.advance(570'000);
        QCOMPARE(rig.phase(), Phase::Failed);
        QCOMPARE(rig.controller->failureMessage(), JobVoiceAssistantController::durationCapCopy);
        QCOMPARE(rig.controllerCloses.size(), 1);
        QVERIFY(rig.controllerCloses[0].capHit);
    }

    // The control's face in every phase, reached by the controller's own transitions.
    void faces()
    {
        ControllerRig rig;
        const auto face = [&] {
            return QStringList{rig.controller->statusText(), rig.controller->statusTone(),
                               rig.controller->phaseButtonTitle()};
        };
        QCOMPARE(face(), (QStringList{"", "", ""}));
        VoiceGate mic;
        rig.micGate = &mic;
        rig.controller->startCall(7);
        QCOMPARE(face(), (QStringList{QStringLiteral("Checking microphone\u2026"), "orange", "Cancel"}));
        VoiceGate mint;
        rig.recorder.mintGate = &mint;
        mic.release();
        QCOMPARE(face(), (QStringList{QStringLiteral("Connecting\u2026"), "orange", "End"}));
        mint.release();
        QCOMPARE(face(), (QStringList{"Listening", "green", "End"}));
        rig.transport.last()->openChannel();
        rig.transport.last()->deliver(QJsonObject{{"type", "response.output_audio.delta"}}, rig.clock.now());
        QCOMPARE(face(), (QStringList{"Pellora is speaking", "purple", "End"}));
        VoiceGate close;
        rig.closeGate = &close;
        rig.controller->endCall();
        QCOMPARE(face(), (QStringList{QStringLiteral("Ending\u2026"), "muted", "End"}));
        close.release();
        QCOMPARE(face(), (QStringList{"", "", ""}));
        rig.micGranted = false;
        rig.controller->startCall(7);
        QCOMPARE(face(), (QStringList{JobVoiceAssistantController::micPermissionCopy, "red", "Dismiss"}));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestJobVoiceAssistantController)
#include "tst_jobvoiceassistantcontroller.moc"
