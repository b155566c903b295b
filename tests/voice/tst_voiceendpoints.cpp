/*
 * Drives the voice endpoints through a real client against a fake backend and checks the bodies
 * sent, the number of requests and the returned values. The preference body and a few others are
 * built or decoded without any request. The helpers supply a token reply, a snapshot of a minted
 * session and answers with chosen fields set. VoiceLog swaps the process-wide message handler for
 * the length of a test, and a manual clock stands in for real time where the close waits between
 * attempts.
 */
#include "core/ManualClock.h"
#include "harness/CountsInvalidationProbe.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "voice/VoiceEndpoints.h"
#include "voice/VoicePreferenceEndpoints.h"

#include <QTest>

// The voice service calls: the credential mints, the close with its retries, the summary
// and the beacons that must never cost the user their sign-in; and the voice answers'
// preference body.

namespace {

// Ends in a slash, as the tests append the endpoint name directly.
const QString voicePath = QStringLiteral("/api/roleseek/voice-onboarding/");

// Compares which fields a body carries, without their values, so a field that should have been
// left out shows up as an extra key.
QStringList sortedKeys(const QJsonObject &o)
{
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

// A complete mint reply, used for both kinds of mint. tokenRecord takes one field away at a time
// to find out which ones decoding needs.
QJsonObject token()
{
    return QJsonObject{{"success", true},          {"ephemeral_key", "ek_secret_123"},
                       {"webrtc_url", "https://realtime.example/v1"}, {"model", "voice-rt"},
                       {"expires_at", "2026-12-15T03:00:00Z"},       {"agent_version", "v3"},
                       {"session_id", 881}};
}

// A session that was opened and has something to report. closeWithoutMintSendsNothing flips
// mintSucceeded alone, so the flag by itself must be what stops the request.
SessionCloseSnapshot minted()
{
    SessionCloseSnapshot s;
    s.mintSucceeded = true;
    s.backendSessionId = 881;
    s.durationSeconds = 95;
    s.inputAudioTokens = 1200;
    return s;
}

// Captures the voice-onboarding log lines of one test.
struct VoiceLog
{
    // The handler is a plain function pointer, so the lambda cannot capture this object and has to
    // write to a static list. That list outlives each instance, which is why it is emptied here
    // before the handler goes in.
    VoiceLog()
    {
        lines().clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            // Lines of other categories are swallowed while the log is active, because the
            // previous handler is not called.
            if (QByteArrayView(context.category) == "app.pellora.desktop.voice-onboarding")
                lines().append({type, text});
        });
    }
    // Without this the handler would stay installed for the tests that follow and keep collecting
    // their lines.
    ~VoiceLog() { qInstallMessageHandler(previous); }
    static QList<QPair<QtMsgType, QString>> &lines()
    {
        static QList<QPair<QtMsgType, QString>> all;
        return all;
    }
    QtMessageHandler previous = nullptr;
};

// Starts from answers with nothing set, so each row shows just the fields that matter to it and
// the rest must be missing from the body.
VoiceOnboardingAnswers answersWith(const std::function<void(VoiceOnboardingAnswers &)> &change)
{
    VoiceOnboardingAnswers a;
    change(a);
    return a;
}

} // namespace

class TestVoiceEndpoints : public QObject
{
    Q_OBJECT
private slots:
    void voiceBody_data()
    {
        QTest::addColumn<VoiceOnboardingAnswers>("answers");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QJsonObject>("expected");
        const QString version = QStringLiteral("macos-voice-v3-build139");
        // Adds the two fields that every body carries, even when nothing was captured, so the rows
        // list just what comes on top.
        const auto base = [&](QJsonObject more) {
            more.insert("onboardingSource", "voice");
            more.insert("voiceOnboardingVersion", version);
            return more;
        };
        QTest::newRow("nothing captured") << VoiceOnboardingAnswers() << false << base({});
        // Completion adds its own flag and also an empty wantedJobFunctions array, although no
        // functions were captured.
        QTest::newRow("completed with nothing")
            << VoiceOnboardingAnswers() << true
            << base({{"voiceOnboardingCompleted", true}, {"wantedJobFunctions", QJsonArray()}});
        // With open compensation the floor, the target and the currency are all left out, although
        // each of them was captured.
        QTest::newRow("open compensation wins over a floor")
            << answersWith([](VoiceOnboardingAnswers &a) {
                   a.compOpen = true;
                   a.compFloorUsd = 150000;
                   a.compTargetUsd = 180000;
                   a.compCurrency = "USD";
               })
            << false << base({{"compOpen", true}});
        // The false itself is not sent: compOpen is missing from the body, and the floor stands
        // alone.
        QTest::newRow("closed compensation sends the figures")
            << answersWith([](VoiceOnboardingAnswers &a) {
                   a.compOpen = false;
                   a.compFloorUsd = 150000;
               })
            << false << base({{"compFloorUsd", 150000}});
        // Six fields are set but empty, and they split evenly. whyLooking, locationFilter and
        // candidateNarrative are left out, while dealbreakers, remotePref and timeline are sent as
        // empty values. A single rule for empty values would therefore change the body.
        QTest::newRow("empty lists and texts")
            << answersWith([](VoiceOnboardingAnswers &a) {
                   a.whyLooking = QList<QString>();
                   a.dealbreakers = QList<QString>();
                   a.locationFilter = "";
                   a.candidateNarrative = "";
                   a.remotePref = "";
                   a.timeline = "";
               })
            << false << base({{"dealbreakers", QJsonArray()}, {"remotePref", ""}, {"timeline", ""}});
        // The levels are sent as an empty array and not omitted, so the body still says something
        // about them when they do not apply.
        QTest::newRow("full time drops captured levels")
            << answersWith([](VoiceOnboardingAnswers &a) {
                   a.jobModality = "full_time";
                   a.internshipLevels = QList<QString>{"mba"};
               })
            << false << base({{"jobModality", "full_time"}, {"internshipLevels", QJsonArray()}});
        QTest::newRow("internship keeps them")
            << answersWith([](VoiceOnboardingAnswers &a) {
                   a.jobModality = "internship";
                   a.internshipLevels = QList<QString>{"mba"};
               })
            << false << base({{"jobModality", "internship"}, {"internshipLevels", QJsonArray{"mba"}}});
        // The modality is passed on as captured even when it is not a known one. Its levels are
        // emptied, just as for full time.
        QTest::newRow("unknown modality")
            << answersWith([](VoiceOnboardingAnswers &a) {
                   a.jobModality = "gig";
                   a.internshipLevels = QList<QString>{"mba"};
               })
            << false << base({{"jobModality", "gig"}, {"internshipLevels", QJsonArray()}});
        // A missing modality is treated differently from an unknown one: the captured levels are
        // sent unchanged.
        QTest::newRow("levels without modality")
            << answersWith([](VoiceOnboardingAnswers &a) { a.internshipLevels = QList<QString>{"mba"}; }) << false
            << base({{"internshipLevels", QJsonArray{"mba"}}});
        // The summary is trimmed at both ends before it is nested under its own key. The outcome
        // is blank after trimming, so it adds no key at all.
        QTest::newRow("free texts join the normalised answers")
            << answersWith([](VoiceOnboardingAnswers &a) {
                   a.experienceSummary = "  Six years in fintech \n";
                   a.searchOutcome = "   ";
               })
            << false << base({{"voicePrefsNormalized", QJsonObject{{"experience_summary", "Six years in fintech"}}}});
    }
    void voiceBody()
    {
        QFETCH(VoiceOnboardingAnswers, answers);
        QFETCH(bool, completed);
        QFETCH(QJsonObject, expected);
        // With no version passed as the last argument, the body falls back to the default one that
        // base() puts into each row.
        QCOMPARE(VoicePreferenceEndpoints::makeVoicePreferencesBody(answers, completed, std::nullopt), expected);
    }

    void voiceSaveOverrideAndRefusal()
    {
        ClientFixture fx;
        CountsInvalidationProbe probe(*fx.client);
        // The replies are handed out in order: the first save gets the refusal, the second the
        // success.
        fx.backend.enqueue("PUT", "/api/roleseek/preferences",
                           {FakeReply::json(200, QJsonObject{{"success", false}}),
                            FakeReply::json(200, QJsonObject{{"success", true}})});
        // The reply is a 200 and still a failure, because success is false in its body. A save
        // that looked at the status alone would report it as done.
        auto refused = await(VoicePreferenceEndpoints::saveVoicePreferences(*fx.client, {}, true, "test-build"));
        QCOMPARE(refused.error().errorDescription(), QStringLiteral("Voice preferences were not saved."));
        // A refused save has changed nothing, so no counts may be invalidated. The later
        // successful save raises the number to 1.
        QCOMPARE(probe.count(), 0);
        QCOMPARE(fx.backend.lastRequest().jsonObject().value("voiceOnboardingVersion"), QJsonValue("test-build"));
        // The field must be absent altogether, as the call was given no revision to compare with.
        QVERIFY(!fx.backend.lastRequest().jsonObject().contains("expectedPreferenceRevision"));
        QVERIFY(await(VoicePreferenceEndpoints::saveVoicePreferences(*fx.client, {}, true, std::nullopt)).ok());
        QCOMPARE(probe.count(), 1);
    }

    void mintsSendTheVoiceVersionAndKeepTheKeyOutOfLogs()
    {
        ClientFixture fx;
        fx.backend.on("POST", voicePath + "realtime-token", FakeReply::json(200, token()));
        fx.backend.on("POST", "/api/roleseek/voice-job-assistant/realtime-token", FakeReply::json(200, token()));
        const auto onboarding = await(VoiceEndpoints::fetchRealtimeToken(*fx.client));
        QVERIFY(onboarding.ok());
        // Has to be checked before the second mint, since lastRequest() then returns that one.
        QCOMPARE(fx.backend.lastRequest().jsonObject(), (QJsonObject{{"clientVersion", "macos-voice-v3-build139"}}));
        QCOMPARE(onboarding.value().sessionId, std::optional<qint64>(881));
        const auto job = await(VoiceEndpoints::fetchJobAssistantToken(*fx.client, 77));
        QCOMPARE(job.value().ephemeralKey, QStringLiteral("ek_secret_123"));
        QCOMPARE(fx.backend.lastRequest().jsonObject(),
                 (QJsonObject{{"jobId", 77}, {"clientVersion", "macos-voice-v3-build139"}}));

        QString printed;
        // The temporary stream ends with the statement, so the text is complete on the next line.
        // Finding the model proves that the record was printed at all. Searching for the start of
        // the key also catches a key that was merely shortened.
        QDebug(&printed) << job.value();
        QVERIFY(printed.contains("voice-rt"));
        QVERIFY(!printed.contains("ek_secret"));
    }

    void tokenRecord_data()
    {
        QTest::addColumn<QString>("drop");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("complete") << "" << true;
        // A mint without a session id still decodes, so callers must expect sessionId to be empty.
        // Without the key or the address no connection could be made, and those two records are
        // refused.
        QTest::newRow("no session id") << "session_id" << true;
        QTest::newRow("no key") << "ephemeral_key" << false;
        QTest::newRow("no address") << "webrtc_url" << false;
    }
    void tokenRecord()
    {
        QFETCH(QString, drop);
        QFETCH(bool, decodes);
        QJsonObject body = token();
        body.remove(drop);
        QCOMPARE(RealtimeTokenResponse::fromJson(body).has_value(), decodes);
    }

    void closeWithoutMintSendsNothing()
    {
        ClientFixture fx;
        SessionCloseSnapshot snapshot = minted();
        snapshot.mintSucceeded = false;
        // True here means that nothing is left to do, not that a request went through: without a
        // mint there is no session to close.
        QVERIFY(await(VoiceEndpoints::closeRealtimeSession(*fx.client, snapshot, 3)));
        QCOMPARE(fx.backend.requestCount(), 0);
    }

    void closeRetriesAndLogs_data()
    {
        QTest::addColumn<int>("maxAttempts");
        QTest::addColumn<int>("requests");
        QTest::newRow("three attempts") << 3 << 3;
        // The attempt count has a lower bound of one, so a zero or negative argument still sends
        // the close once.
        QTest::newRow("zero means one") << 0 << 1;
        QTest::newRow("negative means one") << -2 << 1;
    }
    // Steps through the retries with the manual clock. For three attempts the loop runs twice,
    // with one pause of 500 ms after the first request and one after the second. No pause follows
    // the last request, so the result is due without moving the clock again.
    void closeRetriesAndLogs()
    {
        QFETCH(int, maxAttempts);
        QFETCH(int, requests);
        ManualClock clock;
        ClientFixture fx(false, {}, &clock);
        VoiceLog log;
        fx.backend.on("POST", voicePath + "session-close", FakeReply::json(500, QJsonObject{{"error", "down"}}));
        Pending<bool> close(VoiceEndpoints::closeRealtimeSession(*fx.client, minted(), maxAttempts));
        for (int sent = 1; sent < requests; ++sent) {
            QVERIFY(fx.backend.waitForRequestCount(sent));
            // The clock may move only once the client is asleep. An advance made before that would
            // not count towards the pause, and the next request would not come.
            spinUntil([&] { return clock.pendingSleeps() == 1; });
            // 499 ms must not release the next attempt, and the one millisecond added below
            // completes the 500.
            clock.advance(std::chrono::milliseconds(499));
            QCOMPARE(fx.backend.requestCount(), sent); // not before the half second
            clock.advance(std::chrono::milliseconds(1));
        }
        // When the attempts are used up the close reports false, and the number of requests shows
        // that it stopped there.
        QVERIFY(!close.result());
        QCOMPARE(fx.backend.requestCount(), requests);
        const auto lines = VoiceLog::lines();
        QCOMPARE(lines.size(), requests);
        // Each attempt but the last logs its own number, so three attempts give lines for 1 and 2
        // and then the final one. With a single attempt the loop is skipped and the final line is
        // the only one.
        for (int i = 0; i + 1 < requests; ++i)
            QVERIFY(lines[i].second.startsWith(QStringLiteral("Voice realtime session-close failed on attempt %1: ").arg(i + 1)));
        // "down" comes from the error field of the reply. The final line is worded the same way
        // when there was just one attempt.
        QVERIFY(lines.last().second.startsWith("Voice realtime session-close failed after retry: down"));
        QCOMPARE(lines.last().first, QtCriticalMsg);
        // Of the audio figures just the one set in minted() appears, so unset ones are left out.
        // capHit is sent although minted() does not touch it.
        QCOMPARE(sortedKeys(fx.backend.lastRequest().jsonObject()),
                 (QStringList{"capHit", "clientVersion", "durationSeconds", "inputAudioTokens", "sessionId"}));
    }

    // The backend did answer, so trying again would bring nothing new: there is one request, the
    // call returns true, and the refusal is visible in the log alone.
    void closeAnsweredSuccessFalseCountsAsDeliveredWithAWarning()
    {
        ClientFixture fx;
        VoiceLog log;
        fx.backend.on("POST", voicePath + "session-close",
                      FakeReply::json(200, QJsonObject{{"success", false}, {"error", "unknown session"}}));
        QVERIFY(await(VoiceEndpoints::closeRealtimeSession(*fx.client, minted())));
        QCOMPARE(fx.backend.requestCount(), 1);
        QCOMPARE(VoiceLog::lines().size(), 1);
        QCOMPARE(VoiceLog::lines().first().first, QtWarningMsg);
    }

    void beaconsKeepTheSignInOn401_data()
    {
        QTest::addColumn<QString>("beacon");
        QTest::newRow("lifecycle") << "lifecycle-event";
        QTest::newRow("connect failure") << "connect-failure";
    }
    void beaconsKeepTheSignInOn401()
    {
        QFETCH(QString, beacon);
        ClientFixture fx;
        QVERIFY(fx.client->setTokens("access-1", "refresh-1", false));
        fx.backend.on("POST", voicePath + beacon, FakeReply::json(401, QJsonObject{{"error", "expired"}}));
        // The refresh route is ready to succeed, so a beacon that did try to refresh would be
        // caught by the count below.
        fx.backend.on("POST", "/api/auth/refresh", FakeReply::json(200, QJsonObject{{"token", "a2"}, {"refreshToken", "r2"}}));
        // Both beacons report -5 ms since the mint, a value a clock set back could produce. The
        // last check of the test expects it to be raised to 0.
        if (beacon == u"lifecycle-event")
            await(VoiceEndpoints::postVoiceLifecycleEvent(*fx.client, "mint_ok", 881, -5, std::nullopt, "v3"));
        else
            await(VoiceEndpoints::postVoiceConnectFailure(*fx.client, {881, "timeout", 1, {}, {}, -5, "v3"}));
        QCOMPARE(fx.backend.requestCount("POST", voicePath + beacon), 1);
        // An expired beacon gives up quietly after its one request: it neither renews the tokens
        // nor signs the user out.
        QCOMPARE(fx.backend.requestCount("POST", "/api/auth/refresh"), 0);
        QVERIFY(fx.client->isAuthenticated());
        QCOMPARE(fx.backend.lastRequest().jsonObject().value("msSinceMint"), QJsonValue(0));
    }

    void aDroppedBeaconStillGoesOut()
    {
        ClientFixture fx;
        fx.backend.on("POST", voicePath + "lifecycle-event", FakeReply::json(200, QJsonObject{{"success", true}}));
        {
            // The returned task is destroyed at the end of the inner block and nobody awaits it.
            // The request must arrive all the same, so its work cannot depend on the caller
            // keeping the task.
            auto dropped = VoiceEndpoints::postVoiceLifecycleEvent(*fx.client, "connected", {}, {}, {}, "v3");
        }
        QVERIFY(fx.backend.waitForRequestCount(1));
        // The three values passed as empty leave no keys behind, neither as null nor as 0.
        QCOMPARE(sortedKeys(fx.backend.lastRequest().jsonObject()), (QStringList{"clientVersion", "stage"}));
    }

    void connectFailureCutsTheMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("sent");
        // The limit is 500 and counts bytes of UTF-8, which for ASCII is the same as characters.
        QTest::newRow("600 ASCII") << QString(600, u'a') << QString(500, u'a');
        // Three bytes each: 166 fit in 498 bytes.
        QTest::newRow("multi-byte") << QString(300, QChar(0x20AC)) << QString(166, QChar(0x20AC));
        QTest::newRow("short") << "ICE failed" << "ICE failed";
    }
    void connectFailureCutsTheMessage()
    {
        QFETCH(QString, message);
        QFETCH(QString, sent);
        VoiceEndpoints::ConnectFailure failure{{}, "ice", 2, "sdp", message, {}, "v3"};
        const QJsonObject body = VoiceEndpoints::makeVoiceConnectFailureBody(failure);
        QCOMPARE(body.value("errorMessage").toString(), sent);
        // The session id and the time since the mint were passed empty, and neither shows up as a
        // key.
        QCOMPARE(sortedKeys(body), (QStringList{"attemptIndex", "clientVersion", "errorMessage", "lastFailureKind",
                                                "lastStage"}));
    }

    void observabilityLimits_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<int>("routes");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("requests");
        // With nothing to report the call succeeds without a request, so callers need no check of
        // their own.
        QTest::newRow("all empty") << 0 << 0 << true << 0;
        // One turn too many refuses the whole batch before anything is sent; it is not shortened
        // to 50. Exactly 50 of each still goes out, in a single request.
        QTest::newRow("51 turns") << 51 << 1 << false << 0;
        QTest::newRow("50 each") << 50 << 50 << true << 1;
    }
    void observabilityLimits()
    {
        QFETCH(int, turns);
        QFETCH(int, routes);
        QFETCH(bool, result);
        QFETCH(int, requests);
        ClientFixture fx;
        fx.backend.on("POST", voicePath + "realtime-observability", FakeReply::json(200, QJsonObject{{"success", true}}));
        QJsonArray turnMetrics, routeEvents;
        for (int i = 0; i < turns; ++i)
            turnMetrics.append(QJsonObject{{"turn", i}});
        for (int i = 0; i < routes; ++i)
            routeEvents.append(QJsonObject{{"route", i}});
        QCOMPARE(await(VoiceEndpoints::postVoiceRealtimeObservability(*fx.client, 881, turnMetrics, routeEvents, {}, "v3")),
                 result);
        QCOMPARE(fx.backend.requestCount(), requests);
    }

    void observabilityFailureIsFalse()
    {
        ClientFixture fx;
        fx.backend.on("POST", voicePath + "realtime-observability", FakeReply::json(500, QJsonObject{}));
        // One turn is passed, if only an empty object, because with no turns and no routes the
        // call would return true without reaching the failing route.
        QVERIFY(!await(VoiceEndpoints::postVoiceRealtimeObservability(*fx.client, 1, {QJsonObject{}}, {}, {}, "v3")));
    }

    void summaryRequestAndReply()
    {
        ClientFixture fx;
        fx.backend.on("POST", voicePath + "summary",
                      FakeReply::json(200, QJsonObject{{"success", true},
                                                       {"narrative", "You want product roles."},
                                                       {"filters", QJsonObject{{"job_function", QJsonArray{"product"}},
                                                                               {"location", "us"}}},
                                                       {"sponsorship_needed", false}}));
        const auto summary =
            await(VoiceEndpoints::fetchVoiceSummary(*fx.client, {{"user", "Hi"}, {"assistant", "Hello"}}, std::nullopt));
        QVERIFY(summary.ok());
        QCOMPARE(summary.value().filters.jobFunction, QList<QString>{"product"});
        // The reply has no company list, which must stay distinct from an empty one, so the field
        // is unset and not an empty list.
        QCOMPARE(summary.value().dreamCompanies, std::nullopt);
        const QJsonObject sent = fx.backend.lastRequest().jsonObject();
        // The last argument was empty and adds no key, so the transcript is all that is sent.
        QCOMPARE(sortedKeys(sent), QStringList{"transcript"});
        // Looking at the second turn shows that the order is kept and that role and text land
        // under the right names.
        QCOMPARE(sent.value("transcript").toArray().at(1).toObject(),
                 (QJsonObject{{"role", "assistant"}, {"text", "Hello"}}));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestVoiceEndpoints)
#include "tst_voiceendpoints.moc"
