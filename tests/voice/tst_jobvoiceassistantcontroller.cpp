#include "ControllerRig.h"
#include "harness/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

// The per-job voice assistant: its phases over real sessions on fake peer connections and
// a manual clock, the microphone check, and closes that are bounded and sent again.

namespace {

using Phase = JobVoiceAssistantController::Phase;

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

    // An unconfirmed close never keeps the user from talking: it goes out again beside the
    // next call, three times in all, and is then dropped.
    void unconfirmedCloseIsResentBesideTheNextCall()
    {
        ControllerRig rig;
        rig.closeAnswers = {false};
        rig.controller->startCall(7);
        rig.controller->endCall();
        QCOMPARE(rig.phase(), Phase::Idle);
        QCOMPARE(rig.controller->pendingCloseCount(), 1);
        const auto firstSession = rig.controllerCloses[0].backendSessionId;

        rig.closeAnswers = {false};
        rig.controller->startCall(8);
        QCOMPARE(rig.phase(), Phase::Live);
        QCOMPARE(rig.madeFor, (QList<qint64>{7, 8}));
        QCOMPARE(rig.controllerCloses.size(), 2);
        QCOMPARE(rig.controllerCloses[1].backendSessionId, firstSession);
        QCOMPARE(rig.controller->pendingCloseCount(), 1);

        rig.controller->endCall(); // confirmed
        QCOMPARE(rig.controller->pendingCloseCount(), 1);
        rig.closeAnswers = {false};
        rig.controller->startCall(9);
        QCOMPARE(rig.phase(), Phase::Live);
        QCOMPARE(rig.controllerCloses.last().backendSessionId, firstSession);
        QCOMPARE(rig.controller->pendingCloseCount(), 0); // third refusal: dropped
    }

    void closeGivesUpAfter10Seconds()
    {
        ControllerRig rig;
        VoiceGate gate;
        rig.closeGate = &gate;
        rig.controller->startCall(7);
        rig.controller->endCall();
        rig.advance(9'999);
        QCOMPARE(rig.phase(), Phase::Ending);
        rig.advance(1);
        QCOMPARE(rig.phase(), Phase::Idle);
        QCOMPARE(rig.controller->pendingCloseCount(), 0);
        gate.release(); // a late answer changes nothing
        QCOMPARE(rig.controller->pendingCloseCount(), 0);
        rig.controller->startCall(7);
        QCOMPARE(rig.madeFor.size(), 2);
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

    void endCallIsAnnouncedAlways()
    {
        ControllerRig rig;
        QSignalSpy ends(rig.controller.get(), &JobVoiceAssistantController::endCallRequested);
        rig.controller->endCall();
        QCOMPARE(ends.size(), 1);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestJobVoiceAssistantController)
#include "tst_jobvoiceassistantcontroller.moc"
