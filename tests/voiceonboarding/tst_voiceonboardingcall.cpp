/*
 * Places calls from a VoiceOnboardingViewModel to a peer process on loopback while a FakeBackend
 * answers the app's API requests. initTestCase starts the one peer that the tests share and keeps
 * its port. A test then builds a CallRig, which wires store, backend, transport, completion and
 * view model together, and start() takes the intro into a call. The webrtc_url in the backend's
 * token reply carries the peer's scenario, so that reply has to be registered before start(). No
 * fake clock is injected, so waits run on real time through waitLong.
 */
#include "core/ApplicationInfo.h"
#include "harness/LoopbackVoicePeer.h"
#include "harness/TestRegistry.h"
#include "onboarding/OnboardingFixture.h"
#include "voice/GStreamerVoiceTransport.h"
#include "voice/VoiceEndpoints.h"
#include "voiceonboarding/VoiceOnboardingCompletion.h"
#include "voiceonboarding/VoiceOnboardingViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>

// A real onboarding call over loopback: webrtcbin against the aiortc peer of
// tools/voice-peer with a test tone for a microphone. The peer's agent fills fields and
// completes; the summary is approved and the step reports an applied summary.

using namespace std::chrono_literals;
using Phase = VoiceOnboardingViewModel::Phase;

namespace {

// PELLORA_SOURCE_DIR has to be a string literal defined by the build, because it is joined to the
// path at compile time.
const QString peerScript = QStringLiteral(PELLORA_SOURCE_DIR "/tools/voice-peer/realtime_peer.py");
const QString python = QStringLiteral("/usr/bin/python3");

// Polls condition while the event loop runs, so network replies and view model coroutines can
// progress on this same thread. Events are handled in slices of about 20 ms, after which the
// condition and the deadline are looked at again.
template<typename F>
bool waitLong(F condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Asked once more after the loop, so a condition that came true during the last slice counts
    // as met even though the deadline has passed by then.
    return condition();
}

} // namespace

class TestVoiceOnboardingCall : public QObject
{
    Q_OBJECT

    LoopbackVoicePeer m_peer{peerScript, python};
    // Stays 0 until initTestCase has the peer running; the URLs in the tests are built from it.
    quint16 m_port = 0;

    // Fetches the peer's own counters and blocks, with events running, for at most five seconds. A
    // reply that holds no JSON object comes back as an empty one, so "offers" then reads as 0.
    QJsonObject peerStats()
    {
        QNetworkAccessManager nam;
        // Declared after the manager so that it is destroyed before it; the reply is also the
        // manager's child and must not be deleted twice.
        std::unique_ptr<QNetworkReply> reply(
            nam.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/stats").arg(m_port)))));
        waitLong([&] { return reply->isFinished(); }, 5000);
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    // The voice step over a live call: webrtcbin on a test tone, the loopback backend.
    struct CallRig
    {
        // With an empty webrtcUrl no token reply is registered, and the test has to call token()
        // itself before start().
        explicit CallRig(const QString &webrtcUrl = {})
        {
            f.store->setCurrentAuthenticatedAccountId(7);
            if (!webrtcUrl.isEmpty())
                token(webrtcUrl);
            // Requests without a route of their own, such as the preference saves, are answered
            // with success, so only replies whose content matters are spelled out below.
            backend().setDefaultHandler(
                [](const RecordedRequest &) { return FakeReply::json(200, QJsonObject{{"success", true}}); });
            // Names no dream companies and has a narrative of its own. Company names or a
            // different narrative seen by a test therefore come from the call, not from this
            // reply.
            backend().on("POST", QStringLiteral("/api/roleseek/voice-onboarding/summary"),
                         FakeReply::json(200, QJsonObject{{"success", true}, {"narrative", "You love fintech."},
                                                          {"filters", QJsonObject{{"job_function", QJsonArray{"data"}},
                                                                                  {"location", "us"}}},
                                                          {"sponsorship_needed", false}}));
            // Echoes the searched name as the one match, with an id made from its first letter:
            // "Stripe" gives 100 + 83 = 183, "PayPal" 180 and "Acme Robotics" 165. Names starting
            // with different letters get different ids, so they stay separate companies. The query
            // must not be empty, as its first character is read.
            backend().onPrefix("GET", QStringLiteral("/api/roleseek/companies/search"), [](const RecordedRequest &r) {
                const QString query = r.queryValue("q");
                return FakeReply::json(200, QJsonObject{{"success", true},
                                                        {"companies", QJsonArray{QJsonObject{
                                                                          {"id", 100 + query.at(0).unicode()},
                                                                          {"name", query}}}}});
            });
            // Needs no sound hardware: a live sine tone replaces the microphone and fakesink
            // discards what the peer says. sync=true still paces the sink by the pipeline clock,
            // and async=false keeps it from holding up the state change while it waits for a first
            // buffer.
            VoiceMediaSettings media;
            media.sourceDescription = QStringLiteral("audiotestsrc is-live=true wave=sine freq=660 volume=0.3");
            media.sinkDescription = QStringLiteral("fakesink sync=true async=false");
            media.echoCancellation = false;
            transport = std::make_unique<GStreamerVoiceTransport>(media);
            APIClient *api = f.client.client.get();
            VoiceOnboardingCompletion::Dependencies cd;
            cd.store = f.store.get();
            cd.api = api;
            completion = std::make_unique<VoiceOnboardingCompletion>(cd);
            VoiceOnboardingViewModel::Dependencies deps;
            deps.store = f.store.get();
            deps.api = api;
            deps.completion = completion.get();
            // Grants access at once, so the test does not depend on a permission prompt or on a
            // real microphone.
            deps.microphoneAccess = []() -> QCoro::Task<bool> { co_return true; };
            // Captures plain pointers to the transport, the client and the store. They stay valid
            // because the rig owns all three and destroys the view model, which holds this
            // function, first.
            deps.makeCall = [api, tone = transport.get(), store = f.store.get()] {
                RealtimeVoiceSession::Config config = RealtimeVoiceSession::Config::onboarding();
                config.tokenProvider = [api] { return VoiceEndpoints::fetchRealtimeToken(*api); };
                RealtimeVoiceSession::Dependencies sessionDeps;
                sessionDeps.transport = tone;
                sessionDeps.services = RealtimeVoiceServices::live(api);
                sessionDeps.stunServer = QString();
                return VoiceCall::live(std::move(config), std::move(sessionDeps), store);
            };
            vm = std::make_unique<VoiceOnboardingViewModel>(deps);
        }

        FakeBackend &backend() { return f.client.backend; }
        // Registers the reply to the token request. webrtcUrl is where the session is told to send
        // its offer, and session_id 501 is the number the analytics test expects back as
        // voice_session_id.
        void token(const QString &webrtcUrl)
        {
            backend().on("POST", VoiceEndpoints::realtimeTokenEndpoint(),
                         FakeReply::json(200, QJsonObject{{"success", true}, {"ephemeral_key", "ek_loopback"},
                                                          {"webrtc_url", webrtcUrl}, {"model", "voice-rt"},
                                                          {"expires_at", "2026-12-15T03:00:00Z"},
                                                          {"agent_version", "v3"}, {"session_id", 501}}));
        }
        // Waits for the intro to arm, since a press before that is ignored. QVERIFY returns from
        // this helper alone: if arming times out the test is marked failed and no call is started,
        // but the calling test function runs on.
        void start()
        {
            vm->appeared();
            QVERIFY(waitLong([&] { return vm->introActionsArmed(); }, 5000));
            vm->startCallPressed();
        }

        // Members are destroyed from the bottom up: the view model goes first, then the completion
        // and the transport it points to, and the fixture with store and client last. Reordering
        // them would leave dangling pointers during teardown.
        OnboardingFixture f;
        std::unique_ptr<GStreamerVoiceTransport> transport;
        std::unique_ptr<VoiceOnboardingCompletion> completion;
        std::unique_ptr<VoiceOnboardingViewModel> vm;
    };

private slots:
    // A machine where the peer is unavailable skips the whole class, because QSKIP here skips
    // every test function. A peer that is available but does not reach Running is a failure
    // instead.
    void initTestCase()
    {
        const LoopbackVoicePeer::Start started = m_peer.start();
        if (started == LoopbackVoicePeer::Start::Unavailable)
            QSKIP(qPrintable(m_peer.reason()));
        QVERIFY2(started == LoopbackVoicePeer::Start::Running, qPrintable(m_peer.reason()));
        m_port = m_peer.port();
        // The peer stands on loopback, which may receive the offer only beside a loopback backend.
        QVERIFY(ApplicationInfo::applyCommandLine({QStringLiteral("pellora"), QStringLiteral("--api-base-url"),
                                                   QStringLiteral("http://127.0.0.1:%1").arg(m_port)}));
    }

    void cleanupTestCase() { m_peer.stop(); }

    void interviewEndsInAnAppliedSummary()
    {
        CallRig rig(QStringLiteral("http://127.0.0.1:%1/v1/realtime?scenario=interview&mode=onboarding").arg(m_port));
        VoiceOnboardingViewModel &vm = *rig.vm;
        QSignalSpy completed(&vm, &VoiceOnboardingViewModel::completed);
        rig.start();
        // Failed is accepted as an end of the wait too, so a broken call reports its failure
        // message on the next check instead of using up the full 30 seconds.
        QVERIFY2(waitLong([&] { return vm.phase() == Phase::Summary || vm.phase() == Phase::Failed; }, 30000),
                 qPrintable(vm.phaseKey()));
        QVERIFY2(vm.phase() == Phase::Summary, qPrintable(vm.failureMessage()));
        QCOMPARE(vm.answers().wantedJobFunctions, std::optional<QStringList>(QStringList{"data"}));
        // This text differs from the narrative in the summary reply, which shows that the
        // narrative given in the call is the one kept in the answers.
        QCOMPARE(vm.answers().candidateNarrative, std::optional<QString>("A data candidate who loves fintech."));
        QCOMPARE(vm.summaryCompanies(), (QStringList{"Stripe", "PayPal", "Acme Robotics"}));

        vm.continueSummary();
        // completed carries true when the summary was applied. It comes after the approved answers
        // are saved, hence the separate wait.
        QVERIFY(waitLong([&] { return completed.count() == 1; }, 10000));
        QCOMPARE(completed.at(0).at(0).toBool(), true);
        QCOMPARE(rig.f.store->onboardingSelectedCompanies().size(), 3);
        // Two saves are expected, one for the call's answers and one for the approved summary; the
        // last carries the completed flag.
        const auto saves = rig.backend().requests("PUT", OnboardingFixture::preferencesPath());
        QCOMPARE(saves.size(), 2);
        QCOMPARE(saves.constLast().jsonObject().value("voiceOnboardingCompleted").toBool(), true);
        vm.disappeared();
    }

    // The call's own events are onboarding events of the voice step: they carry the
    // onboarding session, version, flow, step count and step beside their own properties.
    // (The loopback peer speaks only in the first call it serves, so this call is heard
    // connecting, which every call is.)
    void callEventsCarryTheOnboardingContext()
    {
        CallRig rig(QStringLiteral("http://127.0.0.1:%1/v1/realtime?scenario=normal&mode=onboarding").arg(m_port));
        AnalyticsCapture &analytics = rig.f.client;
        rig.start();
        // Failure text for the wait below: the phase reached and the names of the events captured
        // so far, which tells a call that never connected from an event that was named
        // differently.
        const auto heard = [&] {
            QStringList names;
            for (const auto &event : std::as_const(analytics.events))
                names.append(event.name);
            return rig.vm->phaseKey() + QStringLiteral(": ") + names.join(u' ');
        };
        QVERIFY2(waitLong([&] { return !analytics.eventsNamed("onboarding_voice_call_connected").isEmpty(); }, 20000),
                 qPrintable(heard()));
        // Taken from the store instead of written as a number, so adding a step to the voice flow
        // does not break the test. The check for more than zero matters because a missing
        // total_steps property would read as 0 and match an empty flow.
        const int totalSteps = int(rig.f.store->activeOnboardingSteps(OnboardingAnalyticsFlow::Voice).size());
        QVERIFY(totalSteps > 0);
        const auto events = analytics.eventsNamed(QStringLiteral("onboarding_voice_call_connected"));
        QCOMPARE(events.size(), 1);
        const QVariantMap p = events.first().properties;
        QCOMPARE(p.value("onboarding_session_id").toString(), rig.f.store->onboardingSessionId());
        // Without this check two empty strings would compare equal above and a missing session id
        // would pass.
        QVERIFY(!p.value("onboarding_session_id").toString().isEmpty());
        QCOMPARE(p.value("onboarding_version").toString(), QStringLiteral("macos_pr1c"));
        QCOMPARE(p.value("onboarding_flow").toString(), QStringLiteral("voice"));
        QCOMPARE(p.value("total_steps").toInt(), totalSteps);
        QCOMPARE(p.value("step").toString(), QStringLiteral("voice_intro"));
        QCOMPARE(p.value("step_name").toString(), QStringLiteral("voice_intro"));
        QCOMPARE(p.value("step_id").toString(), QStringLiteral("voiceIntro"));
        QCOMPARE(p.value("step_index").toInt(), 0);
        // The id handed out by token(), which ties the event to the session the backend opened.
        QCOMPARE(p.value("voice_session_id").toLongLong(), 501);
        QVERIFY(p.value("ms_since_mint").toLongLong() >= 0);
        rig.vm->disappeared();
    }

    // The credential goes only where it may: never over plain http off this machine, and
    // never on to where a redirect points.
    void offerGoesNowhereElse_data()
    {
        QTest::addColumn<QString>("webrtcUrl"); // %1: the peer's port, %2: the backend's
        QTest::newRow("http off loopback") << "http://voice.example.invalid:%1/v1/realtime";
        QTest::newRow("redirect to the peer") << "http://127.0.0.1:%2/redirect-offer";
    }
    void offerGoesNowhereElse()
    {
        QFETCH(QString, webrtcUrl);
        // The peer is shared by the tests, so its count may already hold offers from earlier
        // calls. The count before this call is the baseline to compare with.
        const int offersBefore = peerStats().value("offers").toInt();
        CallRig rig;
        rig.token(webrtcUrl.arg(m_port).arg(rig.backend().url().port()));
        const QString peer = QStringLiteral("http://127.0.0.1:%1/v1/realtime?mode=onboarding").arg(m_port);
        rig.backend().on("POST", QStringLiteral("/redirect-offer"),
                         FakeReply::json(307, QJsonObject{}).withHeader("Location", peer.toUtf8()));
        rig.start();
        // Real time again, with a generous minute, because the session may spend some of it on
        // connection attempts before the step shows its failure.
        QVERIFY(waitLong([&] { return rig.vm->phase() == Phase::Failed; }, 60000));
        QCOMPARE(peerStats().value("offers").toInt(), offersBefore);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestVoiceOnboardingCall)
#include "tst_voiceonboardingcall.moc"
