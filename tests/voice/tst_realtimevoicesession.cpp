/*
 * Drives one RealtimeVoiceSession at a time through its public calls, its _test hooks and faked
 * server events, then checks state, sent messages and recorded reports. Each test function builds
 * its own VoiceRig, so no call state passes from one test to the next. The usual path is goLive(),
 * which leaves the data channel open and the opening response.create already sent, then send() for
 * server events and advance() to move the clock. Because time moves only when a test says so,
 * deadlines are checked on both sides: one millisecond early nothing has happened, and the next
 * millisecond fires it. Expected values come from the rig's recorder, its fake peers and, where
 * needed, a RecordingDelegate.
 */
#include "VoiceTestKit.h"
#include "harness/TestRegistry.h"

#include <QTest>

// The realtime voice session over a fake peer connection and a manual clock: connecting,
// ending, the realtime events, onboarding's tools, the drain before completion, retries
// and watchdogs, and what the call reports.

namespace {

using Kind = RealtimeVoiceSession::State::Kind;

// Builds a server event from its payload. The type is inserted last into the by-value copy, so it
// replaces any top-level "type" in the fields; a nested one, such as the type inside an error
// object, is untouched.
QJsonObject rtEvent(const QString &type, QJsonObject fields = {})
{
    fields.insert(QStringLiteral("type"), type);
    return fields;
}

// Builds the event that ends a tool call's argument stream. The arguments travel as a string
// holding compact JSON, not as a nested object, so {"name":"x"} goes out as "{\"name\":\"x\"}" and
// the session has to parse it a second time.
QJsonObject argumentsDone(const QString &name, const QString &callId, const QJsonObject &arguments)
{
    return rtEvent(QStringLiteral("response.function_call_arguments.done"),
                 {{"name", name}, {"call_id", callId},
                  {"arguments", QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact))}});
}

// The agent's spoken goodbye. The completion tests send it as a transcript before
// complete_onboarding, because without it the session refuses to complete, as
// completeWithoutCloseoutAsksForIt shows.
const QString closeout = QStringLiteral(
    "Companies: Alder Labs and Birch Works. Pellora will save the call summary and use it to find new jobs. Talk soon!");

// Keeps every callback so tests can check both how often and with what the owner was told. A
// completion is stored as an optional, so an entry without a summary still counts as a completion.
struct RecordingDelegate : RealtimeVoiceSessionDelegate
{
    QList<QJsonObject> fills;
    QList<std::optional<QString>> completions;
    int caps = 0;
    void realtimeSessionDidFillFields(const QJsonObject &f) override { fills.append(f); }
    void realtimeSessionDidComplete(const std::optional<QString> &s) override { completions.append(s); }
    void realtimeSessionDidHitDurationCap() override { ++caps; }
};

} // namespace

// QTest runs each private slot as a test, and a slot named with the suffix _data fills the table
// for the slot of the same name. Enums go through the tables as int and are cast back, or compared
// as int, in the test.
class TestRealtimeVoiceSession : public QObject
{
    Q_OBJECT
private slots:
    // A second start() must be harmless: one mint and one peer, not two calls. The state is
    // already Live here although no data channel has opened, which is the gap the stall watchdog
    // in liveStallRetriesAfter10s covers.
    void startTwiceConnectsOnce()
    {
        VoiceRig rig;
        rig.session->start();
        rig.session->start();
        QCOMPARE(rig.recorder.mintCount, 1);
        QCOMPARE(rig.transport.peers.size(), 1);
        QCOMPARE(rig.state(), Kind::Live);
        // The order matters as well as the set: the credential is minted first, then the offer is
        // made, and only then can an answer arrive.
        QCOMPARE(rig.recorder.stages(),
                 (QStringList{"mint_returned", "sdp_offer_created", "sdp_answer_received"}));
        // The credential went only to the speech service, with the model appended.
        QCOMPARE(rig.recorder.sdpUrls.value(0).toString(), QStringLiteral("https://realtime.example/v1/calls?model=voice-rt"));
        QCOMPARE(rig.recorder.sdpKeys.value(0), QStringLiteral("ek_test_secret"));
    }

    // goLive() has already opened the channel, so the explicit openChannel() is a repeated report.
    // The opening response, the stage, the initial route event and the connected event must all
    // still appear once.
    void openChannelSendsTheOpeningResponseOnce()
    {
        VoiceRig rig;
        rig.goLive();
        rig.peer()->openChannel();
        QCOMPARE(rig.peer()->sentTypes(), QStringList{"response.create"});
        QCOMPARE(rig.recorder.stages().count("data_channel_open"), 1);
        QCOMPARE(rig.recorder.observability.size(), 1);
        // No time has passed on the manual clock since the mint, hence 0 for msSinceMint.
        QCOMPARE(rig.recorder.observability[0].routeEvents[0].toObject(),
                 (QJsonObject{{"routeKind", "speaker"}, {"reason", "initial"}, {"msSinceMint", 0}}));
        QCOMPARE(rig.recorder.events(), QStringList{"onboarding_voice_call_connected"});
    }

    // The gate holds the mint open while the user ends the call. When the mint then succeeds, the
    // backend has a session nobody will use, so the late result must be closed and must not bring
    // the call back to life or create a peer.
    void endWhileMintingClosesTheMintedSession()
    {
        VoiceRig rig;
        VoiceGate gate;
        rig.recorder.mintGate = &gate;
        rig.session->start();
        rig.session->end();
        QCOMPARE(rig.state(), Kind::Ended);
        gate.release();
        QCOMPARE(rig.state(), Kind::Ended);
        QCOMPARE(rig.transport.peers.size(), 0);
        QCOMPARE(rig.recorder.closes.size(), 1);
        QCOMPARE(rig.recorder.closes[0].backendSessionId, std::optional<qint64>(42));
        QVERIFY(rig.recorder.closes[0].mintSucceeded);
        QCOMPARE(rig.recorder.closeAttempts[0], 2);
        // The late mint does not belong to the ended call's own snapshot. Its close was confirmed
        // as well, so nothing is left for the owner to close again.
        QVERIFY(!rig.session->sessionCloseSnapshot().mintSucceeded);
        QVERIFY(!rig.session->unresolvedCancelledMintClose());
    }

    // Same race as above, but the backend never confirms the close. The session then holds on to
    // the details, including backend id 42, so that the owner still has what it needs to close it.
    void unconfirmedStaleCloseIsKeptForTheOwner()
    {
        VoiceRig rig;
        VoiceGate gate;
        rig.recorder.mintGate = &gate;
        rig.recorder.closeConfirms = false;
        rig.session->start();
        rig.session->end();
        gate.release();
        QVERIFY(rig.session->unresolvedCancelledMintClose());
        QCOMPARE(rig.session->unresolvedCancelledMintClose()->backendSessionId, std::optional<qint64>(42));
    }

    // A row without a message expects Ended; a row with one expects Failed with exactly that text.
    // The last row has the call fail before end() is called, so the generic text must not replace
    // the specific one.
    void endStates_data()
    {
        QTest::addColumn<bool>("failFirst");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("message");
        QTest::newRow("user ended") << false << int(RealtimeVoiceSession::EndReason::UserEnded) << QString();
        QTest::newRow("error while live") << false << int(RealtimeVoiceSession::EndReason::Error)
                                          << QStringLiteral("The voice connection ended unexpectedly.");
        QTest::newRow("error keeps the failure's own message")
            << true << int(RealtimeVoiceSession::EndReason::Error) << QStringLiteral("Voice server reported an error: boom");
    }
    void endStates()
    {
        QFETCH(bool, failFirst);
        QFETCH(int, reason);
        QFETCH(QString, message);
        VoiceRig rig;
        rig.goLive();
        // This puts the session into Failed with its own message before end(Error) arrives below.
        if (failFirst)
            rig.send(rtEvent("error", {{"error", QJsonObject{{"message", "boom"}}}}));
        rig.session->end(RealtimeVoiceSession::EndReason(reason));
        QCOMPARE(rig.session->state().message, message);
        QCOMPARE(rig.state(), message.isEmpty() ? Kind::Ended : Kind::Failed);
        // The session may drop the peer altogether or keep it closed; either is accepted, but a
        // peer left open is not.
        QVERIFY(rig.peer() == nullptr || rig.peer()->closed);
    }

    // The server's text is quoted only when it has visible characters. Three spaces count as no
    // message, just like a missing error object, and both give the general advice instead.
    void realtimeErrorMessages_data()
    {
        QTest::addColumn<QJsonObject>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("message") << QJsonObject{{"error", QJsonObject{{"message", "boom"}, {"code", "server_error"}}}}
                                 << QStringLiteral("Voice server reported an error: boom");
        QTest::newRow("blank message") << QJsonObject{{"error", QJsonObject{{"message", "   "}}}}
                                       << QStringLiteral("Voice server reported an error. Try again or tap through instead.");
        QTest::newRow("no error object") << QJsonObject{}
                                         << QStringLiteral("Voice server reported an error. Try again or tap through instead.");
    }
    void realtimeErrorMessages()
    {
        QFETCH(QJsonObject, error);
        QFETCH(QString, message);
        VoiceRig rig;
        rig.goLive();
        // The rows hold only the payload, so the type is added here; the third row thus becomes a
        // bare error event with nothing else in it.
        error.insert("type", "error");
        rig.send(error);
        // A server error during a live call fails it at once, without a retry, and produces a
        // single failure report.
        QCOMPARE(rig.session->state(), RealtimeVoiceSession::State::failed(message));
        QCOMPARE(rig.session->lastFailureKind(), std::optional(VoiceFailureKind::OtherServer));
        QCOMPARE(rig.recorder.failures.size(), 1);
        QCOMPARE(rig.recorder.failures[0].lastFailureKind, QStringLiteral("otherServer"));
        // The last stage before the failure is the client-only "realtime_error".
        QCOMPARE(rig.recorder.failures[0].lastStage, std::optional<QString>());
        // "realtime_error" is product analytics only; the backend hears the failure.
        QVERIFY(!rig.recorder.stages().contains("realtime_error"));
        QVERIFY(rig.recorder.stages().contains("session_error"));
        QVERIFY(rig.recorder.stages().contains("form_fallback"));
        QVERIFY(rig.recorder.events().contains("onboarding_voice_client_stage"));
    }

    // Speaking has two sources: audio still being generated and the output buffer still playing. A
    // delta alone sets speaking without marking the buffer active, and speaking ends only when
    // both are over.
    void audioEventsDriveSpeaking()
    {
        VoiceRig rig;
        rig.goLive();
        rig.send("response.output_audio.delta");
        QVERIFY(rig.session->agentSpeaking());
        QVERIFY(!rig.session->_testOutputAudioBufferActive());
        rig.send("output_audio_buffer.started");
        QVERIFY(rig.session->_testOutputAudioBufferActive());
        rig.send("response.audio.done");
        QVERIFY(rig.session->agentSpeaking()); // the buffer still plays
        rig.send("output_audio_buffer.stopped");
        QVERIFY(!rig.session->agentSpeaking());
        // A delta and a buffer start both announce audio, yet the first-audio stage and its
        // analytics event are reported once per call.
        QCOMPARE(rig.recorder.stages().count("first_audio_token"), 1);
        QCOMPARE(rig.recorder.events(), (QStringList{"onboarding_voice_call_connected", "onboarding_voice_first_audio"}));
    }

    // Covers a lost output_audio_buffer.stopped. Generation is done but the buffer still counts as
    // playing, so without a fallback the agent would seem to speak for ever. At 19,999 ms it is
    // still speaking, and at 20,000 ms both flags are cleared.
    void outputBufferFallbackEndsStuckSpeechAfter20s()
    {
        VoiceRig rig(RealtimeVoiceSession::Mode::JobAssistant);
        rig.goLive();
        rig.send("output_audio_buffer.started");
        rig.send("response.audio.done");
        rig.advance(19'999);
        QVERIFY(rig.session->agentSpeaking());
        rig.advance(1);
        QVERIFY(!rig.session->agentSpeaking());
        QVERIFY(!rig.session->_testOutputAudioBufferActive());
    }

    // Completion must not cut off the goodbye. The tool call only marks completion as pending; the
    // owner is told once the response has ended, the buffer has stopped and a further 1,500 ms
    // have passed.
    void completionWaitsForTheDrain()
    {
        VoiceRig rig;
        RecordingDelegate delegate;
        rig.session->setDelegate(&delegate);
        rig.goLive();
        rig.send(rtEvent("response.output_audio_transcript.done", {{"transcript", closeout}}));
        rig.send("response.created");
        rig.send("output_audio_buffer.started");
        rig.send(argumentsDone("complete_onboarding", "c1", {{"summary", "Likes robots"}}));
        QVERIFY(rig.session->_testCompletionPending());
        // The response is finished, but the buffer is still playing, so even five seconds later
        // the delegate has heard nothing.
        rig.send(rtEvent("response.done", {{"response", QJsonObject{{"status", "completed"}}}}));
        rig.advance(5'000);
        QVERIFY(delegate.completions.isEmpty());
        rig.send("output_audio_buffer.stopped");
        // The quiet period runs from the buffer's stop, not from the tool call: 1,499 ms is too
        // early, and one more completes.
        rig.advance(1'499);
        QVERIFY(delegate.completions.isEmpty());
        rig.advance(1);
        QCOMPARE(delegate.completions, (QList<std::optional<QString>>{QStringLiteral("Likes robots")}));
        const auto finished = rig.recorder.lifecycle.last();
        QCOMPARE(finished.stage, QStringLiteral("session_completed"));
        QCOMPARE(finished.metadata->value("reason").toString(), QStringLiteral("audio_drained"));
        QCOMPARE(finished.metadata->value("clientStage").toString(), QStringLiteral("completion_finished"));
        QCOMPARE(finished.metadata->value("functionCallOutputsSent").toInt(), 1);
        // Counted from the tool call: 5,000 ms of playback plus the 1,500 ms after it stopped
        // gives 6,500.
        QCOMPARE(finished.metadata->value("waitedMs").toInt(), 6'500);
        QCOMPARE(rig.state(), Kind::Live); // the owner ends the call
    }

    // No audio is playing when the tool call arrives, so there is no stop event to wait for. The
    // session allows 1,500 ms for audio to begin and completes if none does, with a reason that
    // differs from the drained case.
    void completionWhileQuietFinishesAfterTheGrace()
    {
        VoiceRig rig;
        RecordingDelegate delegate;
        rig.session->setDelegate(&delegate);
        rig.goLive();
        rig.send(rtEvent("response.output_audio_transcript.done", {{"transcript", closeout}}));
        rig.send(argumentsDone("complete_onboarding", "c1", {}));
        rig.advance(1'499);
        QVERIFY(delegate.completions.isEmpty());
        rig.advance(1);
        QCOMPARE(delegate.completions.size(), 1);
        QCOMPARE(rig.recorder.lifecycle.last().metadata->value("reason").toString(),
                 QStringLiteral("audio_start_grace_elapsed"));
    }

    // Audio starts 1,000 ms into the 1,500 ms grace, so the wait changes from "will audio start"
    // to "has audio stopped". Were the old wait still armed, completion would come 500 ms later,
    // in the middle of the goodbye.
    void audioDuringTheGraceHandsOverToTheDrainPoll()
    {
        VoiceRig rig;
        RecordingDelegate delegate;
        rig.session->setDelegate(&delegate);
        rig.goLive();
        rig.send(rtEvent("response.output_audio_transcript.done", {{"transcript", closeout}}));
        rig.send(argumentsDone("complete_onboarding", "c1", {}));
        rig.advance(1'000);
        rig.send("output_audio_buffer.started");
        // The replaced grace wait does not finish, and an agent that never stops is cut
        // off at the poll's 80th step, 20 s after it was armed.
        rig.advanceInSteps(19'750);
        // 19,750 ms is 79 poll steps of 250 ms, so the limit has not been reached; the next 250 ms
        // is the 80th step. The forced finish also clears agentSpeaking, since no stop event ever
        // came.
        QVERIFY(delegate.completions.isEmpty());
        rig.advance(250);
        QCOMPARE(delegate.completions.size(), 1);
        QVERIFY(!rig.session->agentSpeaking());
        QCOMPARE(rig.recorder.lifecycle.last().metadata->value("reason").toString(), QStringLiteral("stale_timeout"));
    }

    // The tool is called before any closeout transcript. Completion stays off, and the tool output
    // tells the agent what is missing, followed by a response.create so that it speaks again.
    void completeWithoutCloseoutAsksForIt()
    {
        VoiceRig rig;
        rig.goLive();
        rig.send(argumentsDone("complete_onboarding", "c9", {}));
        QVERIFY(!rig.session->_testCompletionPending());
        // Entry 0 is the opening response, so the tool output is entry 1. Its "output" is itself a
        // JSON string, which is why it is parsed a second time before the comparison.
        const QJsonObject item = QJsonDocument::fromJson(rig.peer()->sent.value(1).toUtf8()).object();
        QCOMPARE(item.value("type").toString(), QStringLiteral("conversation.item.create"));
        const QJsonObject output = QJsonDocument::fromJson(item["item"].toObject()["output"].toString().toUtf8()).object();
        QCOMPARE(output, RealtimeVoiceSession::missingCompletionCloseoutToolOutput());
        QCOMPARE(rig.peer()->sentTypes().last(), QStringLiteral("response.create"));
    }

    // The server announces the same call twice: when its arguments are done and again in the
    // finished response's output list. The call_id ties them together, so the second must not fill
    // the fields again; its empty arguments would show up here as a second fill.
    void toolCallIsHandledOnce()
    {
        VoiceRig rig;
        RecordingDelegate delegate;
        rig.session->setDelegate(&delegate);
        rig.goLive();
        // Marks a response as active. The tool output may go out during it, but the follow-up
        // response.create has to wait for response.done.
        rig.send("response.created");
        rig.send(argumentsDone("fill_fields", "call_1", {{"roles", QJsonArray{"Engineer"}}}));
        rig.send(rtEvent("response.done",
                       {{"response", QJsonObject{{"status", "completed"},
                                                 {"output", QJsonArray{QJsonObject{{"type", "function_call"},
                                                                                   {"call_id", "call_1"},
                                                                                   {"name", "fill_fields"},
                                                                                   {"arguments", "{}"}}}}}}}));
        QCOMPARE(delegate.fills.size(), 1);
        QCOMPARE(delegate.fills[0].value("roles").toArray().at(0).toString(), QStringLiteral("Engineer"));
        QCOMPARE(rig.session->_testToolCallCount(), 1);
        // opening response, the one output, then the owed follow-up after the response ended
        QCOMPARE(rig.peer()->sentTypes(),
                 (QStringList{"response.create", "conversation.item.create", "response.create"}));
        const QJsonObject item = QJsonDocument::fromJson(rig.peer()->sent[1].toUtf8()).object()["item"].toObject();
        QCOMPARE(item, (QJsonObject{{"type", "function_call_output"}, {"call_id", "call_1"}, {"output", "{\"ok\":true}"}}));
    }

    // Trimming comes before the blank check, so three spaces clear the topic, whereas a value that
    // is not a string is ignored and the earlier topic stays.
    void setTopic_data()
    {
        QTest::addColumn<QJsonValue>("name");
        QTest::addColumn<std::optional<QString>>("topic");
        QTest::newRow("trimmed") << QJsonValue("  Salary  ") << std::optional<QString>("Salary");
        QTest::newRow("blank clears") << QJsonValue("   ") << std::optional<QString>();
        QTest::newRow("number leaves it") << QJsonValue(5) << std::optional<QString>("Before");
    }
    void setTopic()
    {
        QFETCH(QJsonValue, name);
        QFETCH(std::optional<QString>, topic);
        VoiceRig rig;
        rig.goLive();
        // Seeds a topic so that "cleared" and "left alone" can be told apart. The two calls need
        // different ids, because a repeated call_id is handled only once.
        rig.send(argumentsDone("set_topic", "t0", {{"name", "Before"}}));
        rig.send(argumentsDone("set_topic", "t1", {{"name", name}}));
        QCOMPARE(rig.session->currentTopic(), topic);
    }

    // In this mode a tool call is dropped entirely: no delegate call, no count and no output sent
    // back, so the opening response is still the only message.
    void jobAssistantIgnoresTools()
    {
        VoiceRig rig(RealtimeVoiceSession::Mode::JobAssistant);
        RecordingDelegate delegate;
        rig.session->setDelegate(&delegate);
        rig.goLive();
        rig.send(argumentsDone("fill_fields", "call_1", {}));
        QVERIFY(delegate.fills.isEmpty());
        QCOMPARE(rig.session->_testToolCallCount(), 0);
        QCOMPARE(rig.peer()->sentTypes(), QStringList{"response.create"});
    }

    // The first refusal comes with the tool call itself, and retries follow every 500 ms. The call
    // survives 12 refusals and fails on the 13th, which is 12 x 500 = 6,000 ms after the first.
    void thirteenthRefusalFailsTheCall()
    {
        VoiceRig rig;
        rig.goLive();
        // Set after goLive(), so the opening response still goes out and only the tool output
        // meets the refusals.
        rig.peer()->refuseSends = -1;
        rig.send(argumentsDone("fill_fields", "call_1", {}));
        for (int i = 0; i < 12; ++i) {
            // Checked before each step, so the last pass proves that the call is still live after
            // the 12th refusal.
            QCOMPARE(rig.state(), Kind::Live);
            rig.advance(500);
        }
        QCOMPARE(rig.session->state(),
                 RealtimeVoiceSession::State::failed(
                     "The voice connection stalled while applying your answers. Try again or use the form."));
        QCOMPARE(rig.session->lastFailureKind(), std::optional(VoiceFailureKind::MidCallDisconnect));
        // The report carries the technical cause, while the user sees the plain message checked
        // above.
        QCOMPARE(rig.recorder.failures.last().errorMessage,
                 std::optional<QString>("function output flush retry budget exhausted"));
        QVERIFY(rig.recorder.events().contains("onboarding_voice_client_stage"));
        // midCallDisconnect is not a reason to offer the form
        QVERIFY(!rig.recorder.stages().contains("form_fallback"));
    }

    // A refused output is queued, not lost. The retry 500 ms later empties the queue and only then
    // asks for the follow-up response, so the agent never answers without the tool's result.
    void refusedOutputGoesOutOnRetry()
    {
        VoiceRig rig;
        rig.goLive();
        rig.peer()->refuseSends = 1;
        rig.send(argumentsDone("set_topic", "call_1", {{"name", "x"}}));
        QCOMPARE(rig.session->_testPendingFunctionOutputs(), 1);
        rig.advance(500);
        QCOMPARE(rig.session->_testPendingFunctionOutputs(), 0);
        QCOMPARE(rig.peer()->sentTypes(),
                 (QStringList{"response.create", "conversation.item.create", "response.create"}));
    }

    // Turn times are milliseconds since the mint. The test hooks set the mint time and backend id
    // directly and pass each event its own timestamp, so no connection or clock movement is
    // needed.
    void turnMetrics()
    {
        VoiceRig rig;
        const QDateTime t = rig.clock.now();
        rig.session->_testConfigureRealtimeObservability(42, t);
        rig.session->_testHandleRealtimeEvent(R"({"type":"input_audio_buffer.speech_started"})", t.addMSecs(1000));
        rig.session->_testHandleRealtimeEvent(R"({"type":"input_audio_buffer.speech_stopped"})", t.addMSecs(2500));
        // Speech from 1,000 to 2,500 ms makes turn 1. It remains the current turn, unposted, while
        // the index for the next one has already moved to 2.
        QCOMPARE(*rig.session->_testCurrentTurnMetricPayload(),
                 (QJsonObject{{"turnIndex", 1}, {"routeKind", "speaker"}, {"interrupted", false},
                              {"speechStartedMs", 1000}, {"speechStoppedMs", 2500}}));
        QCOMPARE(rig.session->_testNextTurnMetricIndex(), 2);
        // Earlier than the mint counts as 0; the second turn finalises (posts) the first.
        rig.session->_testHandleRealtimeEvent(R"({"type":"input_audio_buffer.speech_started"})", t.addMSecs(-50));
        QCOMPARE(rig.recorder.observability.size(), 1);
        QCOMPARE(rig.recorder.observability[0].sessionId, 42);
        QCOMPARE(rig.recorder.observability[0].turnMetrics[0].toObject()["speechStoppedMs"].toInt(), 2500);
        QCOMPARE(rig.session->_testCurrentTurnMetricPayload()->value("speechStartedMs").toInt(), 0);
        QCOMPARE(rig.session->_testCurrentTurnMetricPayload()->value("turnIndex").toInt(), 2);
    }

    // The user speaks again at 1,200 ms while the answer to turn 1, begun at 900 ms, is still
    // playing. Turn 1 cannot be finalised yet because its output has no end time, so it is set
    // aside as pending and nothing is posted.
    void turnStillHeardMovesToPendingAndClearedIsInterrupted()
    {
        VoiceRig rig;
        const QDateTime t = rig.clock.now();
        rig.session->_testConfigureRealtimeObservability(42, t);
        rig.session->_testHandleRealtimeEvent(R"({"type":"input_audio_buffer.speech_started"})", t.addMSecs(100));
        rig.session->_testHandleRealtimeEvent(R"({"type":"output_audio_buffer.started"})", t.addMSecs(900));
        rig.session->_testHandleRealtimeEvent(R"({"type":"input_audio_buffer.speech_started"})", t.addMSecs(1200));
        QVERIFY(rig.session->_testPendingOutputTurnMetricPayload());
        QCOMPARE(rig.recorder.observability.size(), 0);
        // Clearing the buffer ends playback early: the pending turn gets 1,500 ms as its output
        // stop, is marked interrupted and is posted at last.
        rig.session->_testHandleRealtimeEvent(R"({"type":"output_audio_buffer.cleared"})", t.addMSecs(1500));
        QCOMPARE(rig.recorder.observability.size(), 1);
        const QJsonObject posted = rig.recorder.observability[0].turnMetrics[0].toObject();
        QCOMPARE(posted["turnIndex"].toInt(), 1);
        QCOMPARE(posted["outputStoppedMs"].toInt(), 1500);
        QVERIFY(posted["interrupted"].toBool());
    }

    // A turn that has only a speech start holds nothing to measure, so ending the call drops it
    // instead of posting it.
    void speechOnlyTurnIsDiscarded()
    {
        VoiceRig rig;
        rig.session->_testConfigureRealtimeObservability(42, rig.clock.now());
        rig.session->_testHandleRealtimeEvent(R"({"type":"input_audio_buffer.speech_started"})", rig.clock.now());
        rig.session->end();
        QCOMPARE(rig.recorder.observability.size(), 0);
    }

    // Input the session cannot use must neither fail the call nor start speech. The array row
    // wraps a valid error event and must not be unwrapped, and the row without a type must not be
    // taken for an error because of its "error" key.
    void malformedMessagesChangeNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("array") << QStringLiteral(R"([{"type":"error"}])");
        QTest::newRow("not json") << QStringLiteral("{type: error");
        QTest::newRow("no type") << QStringLiteral(R"({"error":{}})");
        QTest::newRow("type not a string") << QStringLiteral(R"({"type":5})");
        // Well formed and close to the known audio events, so matching on the prefix
        // "response.audio." alone would be caught here.
        QTest::newRow("unknown") << QStringLiteral(R"({"type":"response.audio.mystery"})");
    }
    void malformedMessagesChangeNothing()
    {
        QFETCH(QString, text);
        VoiceRig rig;
        rig.goLive();
        rig.session->_testHandleRealtimeEvent(text, rig.clock.now());
        QCOMPARE(rig.state(), Kind::Live);
        QVERIFY(!rig.session->agentSpeaking());
    }

    // An empty session id counts as absent and does not set the stored one. Transcripts differ: an
    // empty text is skipped, but two spaces are kept as a user entry, so exactly one line results.
    void sessionCreatedAndTranscripts()
    {
        VoiceRig rig;
        rig.goLive();
        rig.send(rtEvent("session.created", {{"session", QJsonObject{{"id", ""}}}}));
        QVERIFY(!rig.session->_testAzureSessionId());
        rig.send(rtEvent("session.created", {{"session", QJsonObject{{"id", "sess_1"}}}}));
        QCOMPARE(rig.session->_testAzureSessionId(), std::optional<QString>("sess_1"));
        rig.send(rtEvent("conversation.item.input_audio_transcription.completed", {{"transcript", ""}}));
        rig.send(rtEvent("conversation.item.input_audio_transcription.completed", {{"transcript", "  "}}));
        QCOMPARE(rig.session->transcript().size(), 1);
        QCOMPARE(rig.session->transcript()[0].role, QStringLiteral("user"));
    }

    // The close reports the largest count of each kind over the call's responses.
    void usageKeepsTheLargestCountOverResponses()
    {
        VoiceRig rig;
        rig.goLive();
        // Wraps a usage object in a response.done; the calls below act as four responses of one
        // call.
        const auto done = [&](const QJsonObject &usage) {
            rig.send(rtEvent("response.done", {{"response", QJsonObject{{"usage", usage}}}}));
        };
        done(QJsonObject{{"input_token_details", QJsonObject{{"audio_tokens", 120}, {"cached_tokens", 64}, {"text_tokens", 30}}},
                         {"output_token_details", QJsonObject{{"audio_tokens", 200}, {"text_tokens", 15}}}});
        // Counts may also sit at the top level, as text or as a fraction. The text "150" beats the
        // earlier 120, while 12.9 stays below the earlier 200.
        done(QJsonObject{{"input_audio_tokens", "150"}, {"output_audio_tokens", 12.9}});
        // A top-level key that is present but null still takes precedence over the nested details,
        // so the 500 is not read and the maximum stays at 150.
        done(QJsonObject{{"input_audio_tokens", QJsonValue::Null}, {"input_token_details", QJsonObject{{"audio_tokens", 500}}}});
        // Neither value raises a maximum: 90 is below 150, and -7 is below the 30 text tokens of
        // the first response.
        done(QJsonObject{{"input_audio_tokens", 90}, {"text_input_tokens", "-7"}});
        rig.session->end();
        const SessionCloseSnapshot s = rig.session->sessionCloseSnapshot();
        QCOMPARE(s.inputAudioTokens, std::optional<qint64>(150));
        QCOMPARE(s.outputAudioTokens, std::optional<qint64>(200));
        QCOMPARE(s.cachedInputTokens, std::optional<qint64>(64));
        QCOMPARE(s.textInputTokens, std::optional<qint64>(30));
        QCOMPARE(s.textOutputTokens, std::optional<qint64>(15));
        QCOMPARE(s.backendSessionId, std::optional<qint64>(42));
        // Without any tool call the count is absent, not 0. The duration is a real 0, since the
        // clock never moved.
        QCOMPARE(s.toolCallCount, std::optional<qint64>());
        QCOMPARE(s.durationSeconds, std::optional<qint64>(0));
        // A new start clears the previous call's counts, so they cannot leak into the next close
        // report.
        rig.session->start();
        QCOMPARE(rig.session->sessionCloseSnapshot().inputAudioTokens, std::optional<qint64>());
    }

    // Four 503 answers cover the first mint and all three retries. The waits are 1, 3 and 8 s,
    // each counted from the failure before it, and the fourth failure ends the attempt for good.
    void retriesAfter1_3_8Seconds()
    {
        VoiceRig rig;
        for (int i = 0; i < 4; ++i)
            rig.recorder.mints.push_back(APIError::serverError(503));
        rig.session->start();
        QCOMPARE(rig.recorder.mintCount, 1);
        QCOMPARE(rig.state(), Kind::Connecting);
        const int delays[] = {1000, 3000, 8000};
        for (int i = 0; i < 3; ++i) {
            rig.advance(delays[i] - 1);
            // Mints made so far are the first one plus the retries already run: for i = 1 that is
            // 2 just before the 3 s wait ends and 3 once it has.
            QCOMPARE(rig.recorder.mintCount, i + 1);
            rig.advance(1);
            QCOMPARE(rig.recorder.mintCount, i + 2);
            // No mint has succeeded, so no connection stage has been reported and entry i is the
            // report of retry i + 1.
            const auto retry = rig.recorder.lifecycle[i];
            QCOMPARE(retry.stage, QStringLiteral("reconnect_attempted"));
            QCOMPARE(*retry.metadata, (QJsonObject{{"attempt", i + 1}, {"kind", "upstreamUnavailable"},
                                                   {"delayMs", delays[i]}, {"clientStage", "initial_connect_retry"}}));
        }
        QCOMPARE(rig.state(), Kind::Failed);
        QCOMPARE(rig.recorder.failures.size(), 1);
        // The index counts from 0, so 3 is the fourth attempt. Only that final failure is
        // reported, not the three that were retried.
        QCOMPARE(rig.recorder.failures[0].attemptIndex, 3);
        QCOMPARE(rig.session->lastFailureKind(), std::optional(VoiceFailureKind::UpstreamUnavailable));
    }

    // A 404 in the handshake is final, unlike the 429 and 503 answers in the tests below. The
    // first attempt, index 0, is reported at once, with the offer as the last stage reached since
    // no answer came.
    void nonRetryableFailsAtOnce()
    {
        VoiceRig rig;
        rig.recorder.answers.push_back(VoiceConnectError::sdpExchangeFailed(404));
        rig.session->start();
        QCOMPARE(rig.session->state(), RealtimeVoiceSession::State::failed("Voice handshake failed (404)."));
        QCOMPARE(rig.session->lastFailureKind(), std::optional(VoiceFailureKind::OtherServer));
        QCOMPARE(rig.recorder.failures[0].attemptIndex, 0);
        QCOMPARE(rig.recorder.failures[0].lastStage, std::optional<QString>("sdp_offer_created"));
    }

    // Here the mint succeeded and only the handshake failed, so the backend still has a session
    // for the abandoned attempt. It must be closed before the retry mints another one.
    void retryClosesTheFailedAttemptsSession()
    {
        VoiceRig rig;
        rig.recorder.answers.push_back(VoiceConnectError::sdpExchangeFailed(429));
        rig.recorder.closeConfirms = false;
        rig.session->start();
        QCOMPARE(rig.state(), Kind::Connecting);
        QCOMPARE(rig.recorder.closes.size(), 2); // the two-second close, then the background one
        QCOMPARE(rig.recorder.closeAttempts, (QList<int>{1, 2}));
        QVERIFY(rig.recorder.stages().contains("reconnect_attempted"));
        QVERIFY(rig.recorder.events().contains("onboarding_voice_client_stage"));
        QCOMPARE(rig.recorder.analytics.last().properties.value("client_stage").toString(),
                 QStringLiteral("initial_retry_session_close_late_failed"));
        rig.advance(1000);
        QCOMPARE(rig.state(), Kind::Live);
        // The new attempt runs under its own backend id, 43, and no longer under the abandoned 42.
        QCOMPARE(rig.session->_testBackendSessionId(), std::optional<qint64>(43));
    }

    // Ending the call must also cancel the pending retry. Ten seconds is well past the 1 s delay,
    // so a surviving timer would show up as a second mint.
    void endDuringBackoffStopsTheRetry()
    {
        VoiceRig rig;
        rig.recorder.mints.push_back(APIError::serverError(429));
        rig.session->start();
        rig.session->end();
        rig.advance(10'000);
        QCOMPARE(rig.recorder.mintCount, 1);
        QCOMPARE(rig.state(), Kind::Ended);
    }

    // Uses start() without opening the channel, so the call is Live in name only. After 10 s of
    // that the session treats it as an unreachable network and goes through the same retry path as
    // a failed connection.
    void liveStallRetriesAfter10s()
    {
        VoiceRig rig;
        rig.session->start();
        QCOMPARE(rig.state(), Kind::Live);
        rig.advance(9'999);
        QCOMPARE(rig.recorder.mintCount, 1);
        rig.advance(1);
        QCOMPARE(rig.state(), Kind::Connecting);
        QVERIFY(rig.recorder.lifecycle.last().metadata->value("kind") == QStringLiteral("networkUnreachable"));
        rig.advance(1000);
        QCOMPARE(rig.recorder.mintCount, 2);
        // An opened channel keeps the watchdog quiet.
        rig.peer()->openChannel();
        rig.advance(20'000);
        QCOMPARE(rig.state(), Kind::Live);
    }

    // What decides is whether the agent has been heard. Before any audio a lost connection can be
    // replaced unnoticed, even with the channel open; afterwards it is reported as a mid-call
    // drop. A mere disconnect may recover, so it leaves the call alone.
    void iceFailure_data()
    {
        QTest::addColumn<bool>("heardAudio");
        QTest::addColumn<int>("ice");
        QTest::addColumn<bool>("retries");
        QTest::newRow("failed before audio") << false << int(VoicePeer::IceFailed) << true;
        QTest::newRow("closed before audio") << false << int(VoicePeer::IceClosed) << true;
        QTest::newRow("failed after audio") << true << int(VoicePeer::IceFailed) << false;
        QTest::newRow("disconnected only logs") << true << int(VoicePeer::IceDisconnected) << false;
    }
    void iceFailure()
    {
        QFETCH(bool, heardAudio);
        QFETCH(int, ice);
        QFETCH(bool, retries);
        VoiceRig rig;
        rig.goLive();
        if (heardAudio)
            rig.send("response.output_audio.delta");
        emit rig.peer()->iceConnectionStateChanged(ice);
        if (retries) {
            QCOMPARE(rig.state(), Kind::Connecting);
        } else if (ice == VoicePeer::IceFailed) {
            QCOMPARE(rig.session->state(), RealtimeVoiceSession::State::failed("The voice connection dropped."));
            QCOMPARE(rig.session->lastFailureKind(), std::optional(VoiceFailureKind::MidCallDisconnect));
            QVERIFY(!rig.recorder.stages().contains("form_fallback"));
        } else {
            QCOMPARE(rig.state(), Kind::Live);
        }
    }

    // A replaced peer may still emit signals after the retry. They must not fail the call that now
    // runs on the new peer.
    void stalePeerReportsAreIgnored()
    {
        VoiceRig rig;
        rig.recorder.answers.push_back(VoiceConnectError::sdpExchangeFailed(503));
        rig.session->start();
        // The retry may delete the first peer, and QPointer turns null then, so the signals below
        // are emitted only if it still exists.
        QPointer<FakeVoicePeer> first = rig.peer();
        rig.advance(1000);
        QVERIFY(rig.peer() != first.data());
        if (first) {
            emit first->iceConnectionStateChanged(VoicePeer::IceFailed);
            emit first->mediaFailed(VoicePeer::CaptureFailed, QStringLiteral("gone"));
        }
        QCOMPARE(rig.state(), Kind::Live);
    }

    // A dead microphone or speaker ends the call at once with a message that says which; no
    // failure kind is set, so owners show that message. The media stack failing ends the
    // call as a generic failure. Nothing is retried.
    void mediaFailureEndsTheCall_data()
    {
        QTest::addColumn<bool>("onboarding");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QJsonObject>("errorMetadata");
        QTest::addColumn<bool>("connectFailureReport");
        const QString microphone = QStringLiteral("Voice lost the microphone. Check that one is connected, then try again.");
        const QString speaker = QStringLiteral("Voice could not play sound. Check your speakers or headphones, then try again.");
        // Expected backend metadata for a device failure. It includes the device text in
        // onboarding, while the job row below expects the kind alone.
        const QJsonObject device{{"kind", "audioSession"}, {"message", "Device disconnected"}};
        // clang-format off
        QTest::newRow("microphone, onboarding") << true << int(VoicePeer::CaptureFailed) << microphone << device << false;
        QTest::newRow("speaker, onboarding") << true << int(VoicePeer::PlaybackFailed) << speaker << device << false;
        QTest::newRow("microphone, job: the message stays home") << false << int(VoicePeer::CaptureFailed) << microphone
                                                                 << QJsonObject{{"kind", "audioSession"}} << false;
        QTest::newRow("the stack") << true << int(VoicePeer::PipelineFailed)
                                   << QStringLiteral("The voice connection ended unexpectedly.")
                                   << QJsonObject{{"kind", "generic"}, {"message", "Device disconnected"}} << true;
        // clang-format on
    }
    void mediaFailureEndsTheCall()
    {
        QFETCH(bool, onboarding);
        QFETCH(int, failure);
        QFETCH(QString, message);
        QFETCH(QJsonObject, errorMetadata);
        QFETCH(bool, connectFailureReport);
        VoiceRig rig(onboarding ? RealtimeVoiceSession::Mode::Onboarding : RealtimeVoiceSession::Mode::JobAssistant);
        rig.goLive();
        // Guarded because handling the failure may delete the peer; the later check accepts a
        // deleted peer or a closed one.
        QPointer<FakeVoicePeer> peer = rig.peer();
        emit peer->mediaFailed(failure, QStringLiteral("Device disconnected"));
        QCOMPARE(rig.session->state(), RealtimeVoiceSession::State::failed(message));
        // Only the media stack's failure sets a kind. For a microphone or speaker it stays empty.
        QCOMPARE(rig.session->lastFailureKind().has_value(), failure == VoicePeer::PipelineFailed);
        QVERIFY(!peer || peer->closed);
        const auto error = std::find_if(rig.recorder.lifecycle.cbegin(), rig.recorder.lifecycle.cend(),
                                        [](const auto &l) { return l.stage == u"session_error"; });
        QVERIFY(error != rig.recorder.lifecycle.cend());
        QCOMPARE(error->metadata, std::optional(errorMetadata));
        QCOMPARE(rig.recorder.stages().contains("form_fallback"), onboarding);
        QCOMPARE(rig.recorder.failures.size(), connectFailureReport ? 1 : 0);
        // Longer than the first retry delay of 1 s, so a retry wrongly scheduled would have
        // created a second peer by now.
        rig.advance(10'000);
        QCOMPARE(rig.transport.peers.size(), 1); // no new connection
    }

    // The cap is given in seconds: 570 s is 570,000 ms, so the call is still live at 569,999.
    // Unlike a completion, where the owner ends the call, the session ends itself here after
    // telling the delegate.
    void durationCapEndsALiveCall()
    {
        VoiceRig rig(RealtimeVoiceSession::Mode::JobAssistant, 570);
        RecordingDelegate delegate;
        rig.session->setDelegate(&delegate);
        rig.goLive();
        rig.advance(569'999);
        QCOMPARE(rig.state(), Kind::Live);
        rig.advance(1);
        QCOMPARE(delegate.caps, 1);
        QCOMPARE(rig.state(), Kind::Ended);
        QVERIFY(rig.session->sessionCloseSnapshot().capHit);
        QCOMPARE(rig.session->sessionCloseSnapshot().durationSeconds, std::optional<qint64>(570));
        // The flag belongs to a single call, so the next start clears it.
        rig.session->start();
        QVERIFY(!rig.session->sessionCloseSnapshot().capHit);
    }

    // In job mode the server's free text must not leave the client. The backend metadata has only
    // the failure kind, and analytics gets the error's type but not its message, so "secret
    // detail" appears in neither.
    void jobTelemetryIsAllowListed()
    {
        VoiceRig rig(RealtimeVoiceSession::Mode::JobAssistant);
        rig.goLive();
        rig.send("response.output_audio.delta");
        rig.send(rtEvent("error", {{"error", QJsonObject{{"message", "secret detail"}, {"type", "server_error"}}}}));
        const auto sessionError = std::find_if(rig.recorder.lifecycle.begin(), rig.recorder.lifecycle.end(),
                                               [](const auto &l) { return l.stage == u"session_error"; });
        QVERIFY(sessionError != rig.recorder.lifecycle.end());
        QCOMPARE(*sessionError->metadata, (QJsonObject{{"kind", "otherServer"}}));
        QVERIFY(!rig.recorder.stages().contains("form_fallback"));
        QStringList names = rig.recorder.events();
        // Same steps as in onboarding, but under job_voice names, and the list is complete:
        // nothing else is sent to analytics for this call.
        QCOMPARE(names, (QStringList{"job_voice_call_connected", "job_voice_first_audio", "job_voice_client_stage"}));
        const QVariantMap stage = rig.recorder.analytics.last().properties;
        QCOMPARE(stage.value("job_id").toLongLong(), 77);
        QCOMPARE(stage.value("meta_type").toString(), QStringLiteral("server_error"));
        QVERIFY(!stage.contains("meta_message"));
    }

    // A 400 from the mint is not retried. The error is then the first lifecycle entry, and with no
    // mint there is neither a session id nor a time to count from, so both are absent instead of
    // 0.
    void stagesBeforeTheMintCarryNoSession()
    {
        VoiceRig rig;
        rig.recorder.mints.push_back(APIError::serverError(400));
        rig.session->start();
        const auto error = rig.recorder.lifecycle.first();
        QCOMPARE(error.stage, QStringLiteral("session_error"));
        QVERIFY(!error.sessionId);
        QVERIFY(!error.msSinceMint);
        QCOMPARE(error.metadata->value("kind").toString(), QStringLiteral("otherServer"));
    }

    // A mute set before the call has no track to act on and is not carried over into it. The
    // second setMicMuted(true) must therefore act even though the value is the same as before.
    void muteReachesOnlyTheCurrentTrack()
    {
        VoiceRig rig;
        rig.session->setMicMuted(true);
        rig.goLive();
        QVERIFY(!rig.peer()->muted);
        rig.session->setMicMuted(true);
        QVERIFY(rig.peer()->muted);
    }

    // A retry of the first connection makes a new peer: the user's mute of the call holds on
    // it from before its offer.
    void muteHoldsOnARetrysNewPeer_data()
    {
        QTest::addColumn<bool>("stalls");
        QTest::newRow("connection failed") << false;
        QTest::newRow("connection stalled") << true;
    }
    void muteHoldsOnARetrysNewPeer()
    {
        QFETCH(bool, stalls);
        // The mute is set after start(), while the first peer exists, and so belongs to this call.
        // That is the difference from a mute set before the call, which is dropped.
        VoiceRig rig;
        rig.session->start();
        QPointer<FakeVoicePeer> first = rig.peer();
        rig.session->setMicMuted(true);
        // Two ways into the same retry: the channel never opens until the stall limit, or the
        // connection fails before any audio was heard.
        if (stalls)
            rig.advance(RealtimeVoiceSession::liveStallTimeoutMs);
        else
            emit first->iceConnectionStateChanged(VoicePeer::IceFailed);
        QCOMPARE(rig.state(), Kind::Connecting);
        rig.advance(1000);
        QCOMPARE(rig.state(), Kind::Live);
        QCOMPARE(rig.transport.peers.size(), 2);
        // Checks the moment of the offer as well as the end state, since muting only afterwards
        // would leave the new microphone track open for a while.
        QVERIFY(rig.peer()->mutedAtOffer);
        QVERIFY(rig.peer()->muted);
    }

    // With no peer there is nothing to connect, and the call fails without the clock moving, so no
    // retry is waited for. The kind is OtherClient because the fault lies on this side, not with
    // the server.
    void noPeerConnection()
    {
        VoiceRig rig;
        rig.transport.failCreate = true;
        rig.session->start();
        QCOMPARE(rig.session->state(), RealtimeVoiceSession::State::failed("Could not start the voice connection."));
        QCOMPARE(rig.session->lastFailureKind(), std::optional(VoiceFailureKind::OtherClient));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated moc source has to be included below
// it, where the class is already defined.
PELLORA_TEST_GUILESS_MAIN(TestRealtimeVoiceSession)
#include "tst_realtimevoicesession.moc"
