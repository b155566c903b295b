/*
 * Checks the voice step by scripting the call, the backend's replies and the clock, so that each
 * ending can be reached on purpose. FlowFixture joins a ScriptedVoiceCall, a FakeBackend, a store,
 * a completion and a view model; startLiveCall brings it to Calling, fill feeds answers through
 * the call's delegate, and endCallPressed leads on to the save and the summary request. Results
 * are read from the recorded PUT bodies, the phase and the outcome events. Tests of leaving
 * mid-way go on to VoiceOnboardingCompletion, which finishes in the background and keeps a failed
 * save for a resend. Replies held at a named gate stay unanswered until the test releases that
 * gate.
 */
#include "harness/TestRegistry.h"
#include "onboarding/OnboardingFixture.h"
#include "voice/VoiceEndpoints.h"
#include "voiceonboarding/ScriptedVoiceCall.h"
#include "voiceonboarding/VoiceFieldFill.h"
#include "voiceonboarding/VoiceOnboardingCompletion.h"
#include "voiceonboarding/VoiceDreamCompanies.h"
#include "voiceonboarding/VoiceOnboardingViewModel.h"
#include "core/AppEvents.h"
#include "state/PendingNavigation.h"

#include <QJsonArray>
#include <QSignalSpy>

// The voice step over a scripted call and the loopback backend: the intro's arming, the
// end of a call with and without a summary, leaving mid-way and the approved summary.

Q_DECLARE_METATYPE(FakeReply)

using namespace std::chrono_literals;
using Phase = VoiceOnboardingViewModel::Phase;

namespace {

const QString summaryPath = QStringLiteral("/api/roleseek/voice-onboarding/summary");
const QString closePath = QStringLiteral("/api/roleseek/voice-onboarding/session-close");
// Matched as a prefix because the searched name follows in the query; the tests also count
// searches by it.
const QString searchPrefix = QStringLiteral("/api/roleseek/companies/search");

// A summary whose filters say data roles in the US. Its default company, "Acme", differs from the
// "Globex" the tests fill in during the call, so a merged list shows which name came from where.
QJsonObject summaryReply(QJsonArray companies = {"Acme"})
{
    return QJsonObject{{"success", true},
                       {"narrative", "You want data roles."},
                       {"filters", QJsonObject{{"job_function", QJsonArray{"data"}}, {"location", "us"}}},
                       {"sponsorship_needed", false},
                       {"dream_companies", companies}};
}

// A computer without GStreamer's WebRTC parts: it names what is missing and makes no peer.
class UnusableVoiceTransport final : public VoiceTransport
{
public:
    QString missing;
    // Set apart from missing, because absent libraries can hide the microphone as well and the
    // step has to report the same cause either way.
    bool microphone = true;

    VoicePeer *createPeer(const VoicePeerSettings &, QObject *) override { return nullptr; }
    bool microphoneAvailable() override { return microphone; }
    QString missingCallSupport() override { return missing; }
};

// The ready-made voice step that the tests start from. It comes with success replies for
// preference saves and session closes, and with company searches that find nothing. The summary
// has no reply here, so a test that gets as far as asking for one registers its own.
struct FlowFixture : OnboardingFixture
{
    FlowFixture()
    {
        store->setCurrentAuthenticatedAccountId(7);
        backend().on("PUT", preferencesPath(), FakeReply::json(200, QJsonObject{{"success", true}}));
        backend().on("POST", closePath, FakeReply::json(200, QJsonObject{{"success", true}}));
        // An empty match list lets the search for dream companies finish without selecting or
        // following a company. Tests that need a match replace this route.
        backend().onPrefix("GET", searchPrefix, [](const RecordedRequest &) {
            return FakeReply::json(200, QJsonObject{{"success", true}, {"companies", QJsonArray{}}});
        });
        VoiceOnboardingCompletion::Dependencies cd;
        cd.store = store.get();
        cd.api = client.client.get();
        completion = std::make_unique<VoiceOnboardingCompletion>(cd);
        VoiceOnboardingViewModel::Dependencies deps;
        deps.store = store.get();
        deps.api = client.client.get();
        deps.clock = &clock;
        deps.completion = completion.get();
        // Ownership goes to whoever asked for the call, and the fixture keeps a plain pointer to
        // script it. The pointer is to the call made last.
        deps.makeCall = [this] {
            auto made = std::make_unique<ScriptedVoiceCall>();
            call = made.get();
            return made;
        };
        // Reads the member when access is asked for, not when the fixture is built, so a test can
        // deny the microphone and then grant it before a second try.
        deps.microphoneAccess = [this]() -> QCoro::Task<bool> { co_return microphone; };
        vm = std::make_unique<VoiceOnboardingViewModel>(deps);
        // Relies on the view model having asked for its call while it was being constructed;
        // otherwise call would still be null here.
        call->snapshot.mintSucceeded = true;
        // Tests look for this 881 again as voice_session_id on the summary events.
        call->snapshot.backendSessionId = 881;
    }

    FakeBackend &backend() { return client.backend; }

    // Goes through the intro as a user would. The 600 ms are the arming delay: with less the press
    // would be ignored and the wait for Calling would not end well.
    void startLiveCall()
    {
        vm->appeared();
        clock.advance(600ms);
        vm->startCallPressed();
        spinUntil([&] { return vm->phase() == Phase::Calling; });
    }

    // The agent fills fields through the call's delegate.
    void fill(const QJsonObject &fields)
    {
        call->delegate->realtimeSessionDidFillFields(fields);
        // Lets work that was queued by the delegate run before the test goes on to its next step.
        QCoreApplication::processEvents();
    }

    // Bodies of the preference saves that were sent, whatever the answer was: a save that got a
    // 500 is in the list as well. Counting them therefore counts attempts, not accepted saves.
    QList<QJsonObject> savedBodies() const
    {
        QList<QJsonObject> bodies;
        for (const auto &r : client.backend.requests("PUT", preferencesPath()))
            bodies.append(r.jsonObject());
        return bodies;
    }

    // A call left on its summary whose background completion's save fails: the save is
    // kept for the account.
    void keepAFailedBackgroundSave()
    {
        backend().on("POST", summaryPath, FakeReply::json(200, summaryReply()));
        // Two queued answers, used in order: the save right after the call is accepted, and the
        // finishing save made in the background gets the 500. With the queue used up, the route
        // set by the constructor answers again, so a later resend is accepted unless a test says
        // otherwise.
        backend().enqueue("PUT", preferencesPath(),
                          QList<FakeReply>{FakeReply::json(200, QJsonObject{{"success", true}}),
                                           FakeReply::json(500, QJsonObject{{"error", "down"}})});
        startLiveCall();
        fill(QJsonObject{{"location", "us"}});
        vm->endCallPressed();
        spinUntil([&] { return vm->phase() == Phase::Summary; });
        // Leaving from the summary is what starts the background completion; without it the step
        // would wait for the user's approval.
        vm->disappeared();
        // The event marks the end of the failed attempt, so callers can look at the kept save as
        // soon as this returns.
        spinUntil([&] { return outcomes().contains("abandoned_completion_failed"); });
    }

    // Outcomes of the summary events in the order they were captured. Tests compare the whole
    // list, which catches an extra or a repeated outcome as well as a missing one.
    QStringList outcomes() const
    {
        QStringList list;
        for (const auto &e : events("onboarding_voice_summary_fetch_finished"))
            list.append(e.properties.value("outcome").toString());
        return list;
    }

    bool microphone = true;
    // Not owned. It points into the view model's call, so it must not be used after the view model
    // is gone, until another one has been made.
    ScriptedVoiceCall *call = nullptr;
    // Declared before the view model, which holds a plain pointer to it and therefore has to be
    // destroyed first.
    std::unique_ptr<VoiceOnboardingCompletion> completion;
    std::unique_ptr<VoiceOnboardingViewModel> vm;
};

} // namespace

class TestVoiceOnboardingFlow : public QObject
{
    Q_OBJECT
private slots:
    // Pins the delay to the millisecond: at 599 ms both buttons do nothing, and one more
    // millisecond arms them.
    void introArmsAfterItsDelay()
    {
        FlowFixture f;
        QSignalSpy useForm(f.vm.get(), &VoiceOnboardingViewModel::useForm);
        f.vm->appeared();
        f.clock.advance(599ms);
        f.vm->useFormPressed();
        f.vm->startCallPressed();
        // The early presses are dropped, not remembered: no signal was sent, and the step is still
        // on its intro instead of connecting.
        QCOMPARE(useForm.count(), 0);
        QCOMPARE(f.vm->phase(), Phase::Intro);
        f.clock.advance(1ms);
        QVERIFY(f.vm->introActionsArmed());
        f.vm->useFormPressed();
        QCOMPARE(useForm.count(), 1);
    }

    void deniedMicrophoneThenRetryStartsFresh()
    {
        FlowFixture f;
        f.microphone = false;
        f.vm->appeared();
        f.clock.advance(600ms);
        f.vm->startCallPressed();
        spinUntil([&] { return f.vm->phase() == Phase::Failed; });
        QCOMPARE(f.vm->failureMessage(), VoiceOnboardingViewModel::microphoneFailure);
        // Nothing was captured before this failure, so there is no save to offer again. The only
        // way on with the voice step is a new start.
        QVERIFY(!f.vm->canRetrySave());
        // Access is settled before the call starts, so a denial leaves the scripted call
        // untouched.
        QCOMPARE(f.call->starts, 0);
        f.microphone = true;
        // Goes straight into a call with no second wait on the intro, which is why the clock is
        // not advanced here.
        f.vm->tryAgain();
        spinUntil([&] { return f.vm->phase() == Phase::Calling; });
        QCOMPARE(f.call->starts, 1);
    }

    // Without GStreamer's WebRTC parts no call can connect: the step says what to install,
    // whether or not the missing libraries also hid the microphone, and asks the backend for
    // no voice session.
    void missingCallSupportMintsNothing_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("microphone");
        QTest::newRow("library") << "GStreamer's WebRTC library" << false;
        QTest::newRow("plugin") << "GStreamer's libnice plugin (nicesrc)" << true;
    }
    void missingCallSupportMintsNothing()
    {
        QFETCH(QString, missing);
        QFETCH(bool, microphone);
        FlowFixture f;
        // Declared before the view model below, which keeps a pointer to it and so has to be
        // destroyed earlier.
        UnusableVoiceTransport transport;
        transport.missing = missing;
        transport.microphone = microphone;
        // The token request would succeed if it were made. The count of zero below thus shows that
        // the step did not ask, not that the backend turned it down.
        f.backend().on("POST", VoiceEndpoints::realtimeTokenEndpoint(),
                       FakeReply::json(200, QJsonObject{{"success", true}, {"ephemeral_key", "ek_unusable"},
                                                        {"webrtc_url", "https://realtime.example/v1/calls"},
                                                        {"model", "voice-rt"}, {"expires_at", "2026-12-15T03:00:00Z"},
                                                        {"agent_version", "v3"}, {"session_id", 61}}));
        APIClient *api = f.client.client.get();
        VoiceOnboardingViewModel::Dependencies deps;
        deps.store = f.store.get();
        deps.api = api;
        deps.clock = &f.clock;
        deps.completion = f.completion.get();
        // The view model gets the transport itself, beside the one handed to the session, so it
        // can ask what is missing before a call is begun.
        deps.transport = &transport;
        deps.makeCall = [api, &transport, store = f.store.get()] {
            RealtimeVoiceSession::Config config = RealtimeVoiceSession::Config::onboarding();
            config.tokenProvider = [api] { return VoiceEndpoints::fetchRealtimeToken(*api); };
            RealtimeVoiceSession::Dependencies sessionDeps;
            sessionDeps.transport = &transport;
            sessionDeps.services = RealtimeVoiceServices::live(api);
            sessionDeps.stunServer = QString();
            return VoiceCall::live(std::move(config), std::move(sessionDeps), store);
        };
        // A second view model beside the fixture's own, which stays idle because it is never told
        // that it appeared.
        VoiceOnboardingViewModel vm(deps);
        vm.appeared();
        f.clock.advance(600ms);
        vm.startCallPressed();
        spinUntil([&] { return vm.phase() == Phase::Failed; });
        // A voice session on the backend would be opened for a call that cannot connect, so the
        // check for missing parts has to come before the token request.
        QCOMPARE(f.backend().requestCount("POST", VoiceEndpoints::realtimeTokenEndpoint()), 0);
        QCOMPARE(vm.failureMessage(), VoiceOnboardingViewModel::missingSupportFailure(missing));
        // Spelled out in full as well, since the comparison above would accept whatever text
        // missingSupportFailure returns.
        QCOMPARE(vm.failureMessage(),
                 QStringLiteral("Voice onboarding needs GStreamer's WebRTC support, and %1 is not installed. "
                                "Install it, or tap through instead.")
                     .arg(missing));
        vm.disappeared();
    }

    // Covers a start that is still waiting for the microphone answer when the user leaves. The
    // late answer must not begin a call nobody is looking at, even though it grants access.
    void startGivenUpReturnsToTheIntro()
    {
        FlowFixture f;
        Clock *clock = &f.clock;
        // Ends the fixture's view model and with it the call that f.call points to. The view model
        // built below sets f.call anew through makeCall.
        f.vm = nullptr;
        VoiceOnboardingViewModel::Dependencies deps;
        deps.store = f.store.get();
        deps.api = f.client.client.get();
        deps.clock = clock;
        deps.completion = f.completion.get();
        deps.makeCall = [&f] {
            auto made = std::make_unique<ScriptedVoiceCall>();
            f.call = made.get();
            return made;
        };
        // The answer about the microphone takes a second.
        deps.microphoneAccess = [clock]() -> QCoro::Task<bool> {
            auto wait = clock->sleep(1000ms);
            co_await wait;
            co_return true;
        };
        VoiceOnboardingViewModel vm(deps);
        vm.appeared();
        f.clock.advance(600ms);
        vm.startCallPressed();
        // The step shows Connecting as soon as the button is pressed, before access has been
        // granted.
        QCOMPARE(vm.phase(), Phase::Connecting);
        vm.disappeared();
        // Lets the grant arrive after the step was left: the phase goes back to Intro and the call
        // has no start.
        f.clock.advance(1000ms);
        QCOMPARE(vm.phase(), Phase::Intro);
        QCOMPARE(f.call->starts, 0);
        vm.appeared();
        // Appearing again begins a new arming delay. Time that passed on the clock before, 1600 ms
        // by now, does not count towards it.
        QVERIFY(!vm.introActionsArmed());
        f.clock.advance(600ms);
        QVERIFY(vm.introActionsArmed());
    }

    // A call without usable answers ends in a failure and saves nothing, but its session on the
    // backend is still closed.
    void nothingCapturedFailsAndClosesOnce()
    {
        FlowFixture f;
        f.startLiveCall();
        // One line from the assistant and one of blanks from the user: neither counts as something
        // the user said, so there is nothing to build a summary from.
        f.call->lines = {{"assistant", "Hi! What roles?"}, {"user", "   "}};
        f.vm->endCallPressed();
        spinUntil([&] { return f.vm->phase() == Phase::Failed; });
        QCOMPARE(f.vm->failureMessage(), VoiceOnboardingViewModel::notEnoughContextFailure);
        QCOMPARE(f.call->ends, QList<VoiceCall::EndReason>{VoiceCall::EndReason::UserEnded});
        // Leaving after the failure is a second occasion on which the session could be closed. The
        // short real wait that follows gives a wrong second request time to arrive before the
        // count is taken.
        f.vm->disappeared();
        QVERIFY(f.backend().waitForRequestCount(1));
        QTest::qWait(50);
        QCOMPARE(f.backend().requestCount("POST", closePath), 1);
        QCOMPARE(f.savedBodies().size(), 0);
    }

    // The summary may take eight seconds of the step's clock; after that the step finishes with
    // what the call itself captured.
    void summaryAfterEightSecondsTimesOut()
    {
        FlowFixture f;
        QSignalSpy completed(f.vm.get(), &VoiceOnboardingViewModel::completed);
        // Held at a gate so the request is in flight, neither answered nor failed, when the clock
        // reaches the limit.
        f.backend().on("POST", summaryPath, FakeReply::json(200, summaryReply()).heldUntil("summary"));
        f.startLiveCall();
        f.fill(QJsonObject{{"roles", QJsonArray{"data"}}});
        f.call->lines = {{"user", "I like data."}};
        f.vm->endCallPressed();
        // The clock may be moved only once the request is out. Advanced earlier, the eight seconds
        // would pass before there was a summary to wait for.
        spinUntil([&] { return f.backend().requestCount("POST", summaryPath) == 1; });
        QCOMPARE(f.vm->phase(), Phase::WritingSummary);
        f.clock.advance(8000ms);
        spinUntil([&] { return completed.count() == 1; });
        // false says that the step finished without an applied summary; an approved summary
        // reports true.
        QCOMPARE(completed.at(0).at(0).toBool(), false);
        QCOMPARE(f.outcomes(), QStringList{"timed_out"});
        const auto bodies = f.savedBodies();
        QCOMPARE(bodies.size(), 2);
        // The save right after the call leaves the completed flag out, and the finishing save sets
        // it. A crash or a failure between the two thus leaves an account that is not yet marked
        // as done.
        QVERIFY(!bodies.at(0).contains("voiceOnboardingCompleted"));
        QCOMPARE(bodies.at(1).value("voiceOnboardingCompleted").toBool(), true);
        // Finishing does not change the phase. The screen keeps showing the writing state until
        // its owner, told by completed, moves on.
        QCOMPARE(f.vm->phase(), Phase::WritingSummary);
        // Lets the held reply go before the fixture is torn down.
        f.backend().releaseGate("summary");
    }

    // A refused summary ends like a late one but at once, with no clock to advance. Its outcome
    // has a name of its own and carries the error and the session id, so the two can be told apart
    // in analytics.
    void failedSummaryFallsBack()
    {
        FlowFixture f;
        QSignalSpy completed(f.vm.get(), &VoiceOnboardingViewModel::completed);
        f.backend().on("POST", summaryPath, FakeReply::json(500, QJsonObject{{"error", "boom"}}));
        f.startLiveCall();
        f.fill(QJsonObject{{"location", "us"}});
        f.vm->endCallPressed();
        spinUntil([&] { return completed.count() == 1; });
        QCOMPARE(f.outcomes(), QStringList{"fetch_failed"});
        QVERIFY(f.events("onboarding_voice_summary_fetch_finished").constLast().properties.contains("error"));
        QCOMPARE(f.events("onboarding_voice_summary_fetch_finished").constLast().properties.value("voice_session_id").toLongLong(), 881);
    }

    void noSummaryCompletesOncePerCall_data()
    {
        QTest::addColumn<bool>("summaryFails");
        QTest::newRow("summary timed out") << false;
        QTest::newRow("summary failed") << true;
    }
    // Without a summary the call's own answers finish the step; the screen going away once
    // the wizard moves on starts no second completion: no second save, no "abandoned"
    // events, no second round of company searches.
    void noSummaryCompletesOncePerCall()
    {
        QFETCH(bool, summaryFails);
        FlowFixture f;
        QSignalSpy completed(f.vm.get(), &VoiceOnboardingViewModel::completed);
        // The failing reply comes back at once, while the good one is held so that the eight
        // seconds can run out on it.
        f.backend().on("POST", summaryPath,
                       summaryFails ? FakeReply::json(500, QJsonObject{{"error", "boom"}})
                                    : FakeReply::json(200, summaryReply()).heldUntil("summary"));
        f.startLiveCall();
        f.fill(QJsonObject{{"roles", QJsonArray{"data"}}, {"dream_companies", QJsonArray{"Globex"}}});
        f.vm->endCallPressed();
        spinUntil([&] { return f.backend().requestCount("POST", summaryPath) == 1; });
        if (!summaryFails)
            f.clock.advance(8000ms);
        spinUntil([&] { return completed.count() == 1; });
        // Searches have the name in their query, so they are counted by prefix over all requests.
        const auto searches = [&f] {
            int count = 0;
            for (const auto &r : f.backend().requests())
                count += r.path.startsWith(searchPrefix) ? 1 : 0;
            return count;
        };
        // One name, "Globex", was filled in, hence one search. This is the baseline for the same
        // check after leaving.
        QCOMPARE(searches(), 1);

        // Both ways of going away are tried, the screen's disappearance and the end of the view
        // model. Neither may hand the finished step to the background completion.
        f.vm->disappeared();
        f.vm.reset();
        QVERIFY(!f.completion->isCompletingAbandoned());
        QCOMPARE(f.savedBodies().size(), 2);
        // The list still has its single entry: no "abandoned" outcome was added by leaving.
        QCOMPARE(f.outcomes(), QStringList{summaryFails ? "fetch_failed" : "timed_out"});
        QCOMPARE(searches(), 1);
        f.backend().releaseGate("summary");
    }

    void failedSaveIsRetriedWithTheSameAnswers_data()
    {
        QTest::addColumn<bool>("finalSaveFails");
        QTest::newRow("first save") << false;
        QTest::newRow("finishing save without a summary") << true;
    }
    // A save after a finished call fails (a brief network drop): the interview is not thrown
    // away. "Retry saving" sends the same answers again, with no new call, and the step goes
    // on as it would have: to the summary, or done without one.
    void failedSaveIsRetriedWithTheSameAnswers()
    {
        QFETCH(bool, finalSaveFails);
        FlowFixture f;
        QSignalSpy completed(f.vm.get(), &VoiceOnboardingViewModel::completed);
        const FakeReply saved = FakeReply::json(200, QJsonObject{{"success", true}});
        const FakeReply down = FakeReply::json(500, QJsonObject{{"error", "down"}});
        // The queue decides which save breaks. With a failed summary the save after the call is
        // accepted, the finishing one fails and the retry is accepted; otherwise the first save
        // itself fails and the retry is the second request.
        if (finalSaveFails) {
            f.backend().on("POST", summaryPath, FakeReply::json(500, QJsonObject{{"error", "boom"}}));
            f.backend().enqueue("PUT", f.preferencesPath(), QList<FakeReply>{saved, down, saved});
        } else {
            f.backend().on("POST", summaryPath, FakeReply::json(200, summaryReply()));
            f.backend().enqueue("PUT", f.preferencesPath(), QList<FakeReply>{down, saved});
        }
        f.startLiveCall();
        f.fill(QJsonObject{{"roles", QJsonArray{"data"}}, {"dream_companies", QJsonArray{"Globex"}}});
        f.call->lines = {{"user", "I like data roles."}};
        f.vm->endCallPressed();
        spinUntil([&] { return f.vm->phase() == Phase::Failed; });
        // The message names the stage that failed, which shows that the right one of the two saves
        // was hit.
        QVERIFY(f.vm->failureMessage().startsWith(finalSaveFails ? "Could not finish the voice profile: "
                                                                 : "Could not save the voice profile: "));
        QVERIFY(f.vm->canRetrySave());
        // Taken while the step shows its failure, so the last body is the save that was refused:
        // one body in the first row, two in the second.
        const QList<QJsonObject> before = f.savedBodies();
        const int summariesBefore = f.backend().requestCount("POST", summaryPath);

        f.vm->retrySave();
        f.vm->retrySave(); // a second press while it saves sends nothing more
        if (finalSaveFails)
            spinUntil([&] { return completed.count() == 1; });
        else
            spinUntil([&] { return f.vm->phase() == Phase::Summary; });
        QVERIFY(!f.vm->canRetrySave());
        const QList<QJsonObject> after = f.savedBodies();
        // Exactly one more save although retry was pressed twice, and its body equals the refused
        // one. In the first row the count goes from 1 to 2, in the second from 2 to 3.
        QCOMPARE(after.size(), before.size() + 1);
        QCOMPARE(after.at(before.size()), before.constLast());
        // The company from the call is still in the retried body, so the answers were held through
        // the failure and not rebuilt from an empty state.
        QCOMPARE(after.constLast().value("voicePrefsNormalized").toObject().value("dream_companies").toArray(),
                 QJsonArray{"Globex"});
        if (finalSaveFails) {
            QCOMPARE(completed.at(0).at(0).toBool(), false);
            QCOMPARE(after.constLast().value("voiceOnboardingCompleted").toBool(), true);
            // The summary was not asked for again.
            QCOMPARE(f.backend().requestCount("POST", summaryPath), summariesBefore);
        } else {
            // "Acme" comes from the summary and "Globex" from the call. The summary is asked for
            // only after the first save is accepted, hence the one request more than before.
            QCOMPARE(f.vm->summaryCompanies(), (QStringList{"Acme", "Globex"}));
            QCOMPARE(f.backend().requestCount("POST", summaryPath), summariesBefore + 1);
        }
        // No new call, and the finished one is closed once.
        QCOMPARE(f.call->starts, 1);
        QCOMPARE(f.call->ends.size(), 1);
        QCOMPARE(f.backend().requestCount("POST", closePath), 1);
    }

    // "Try again" after a failed save still starts a new call, which lets the held answers go.
    void tryAgainAfterAFailedSaveStartsANewCall()
    {
        FlowFixture f;
        // One failure is queued, for the save after the first call; later saves would fall back to
        // the fixture's success reply.
        f.backend().enqueue("PUT", f.preferencesPath(), FakeReply::json(500, QJsonObject{{"error", "down"}}));
        f.startLiveCall();
        f.fill(QJsonObject{{"roles", QJsonArray{"data"}}});
        f.vm->endCallPressed();
        spinUntil([&] { return f.vm->phase() == Phase::Failed; });
        QVERIFY(f.vm->canRetrySave());
        f.vm->tryAgain();
        spinUntil([&] { return f.vm->phase() == Phase::Calling; });
        // Two starts counted on one object: the view model reuses its call for the new attempt
        // instead of making another.
        QCOMPARE(f.call->starts, 2);
        // Both stores of answers are looked at, the fields and the company names, since a leftover
        // in either would end up in the new call's save.
        QVERIFY(!VoiceFieldFill::hasCapturedVoiceAnswers(f.vm->answers(), f.vm->capturedDreamCompanyNames()));
        // Ends the second call with nothing captured. The failure that follows must not offer the
        // first call's answers for a retry.
        f.call->delegate->realtimeSessionDidHitDurationCap();
        spinUntil([&] { return f.vm->phase() == Phase::Failed; });
        QVERIFY(!f.vm->canRetrySave());
        const int saves = f.backend().requestCount("PUT", f.preferencesPath());
        // With nothing held, a retry changes neither the phase nor the number of saves.
        f.vm->retrySave();
        QCoreApplication::processEvents();
        QCOMPARE(f.vm->phase(), Phase::Failed);
        QCOMPARE(f.backend().requestCount("PUT", f.preferencesPath()), saves);
    }

    // Leaving on the summary counts as accepting it as shown: the background completion saves it,
    // marked as completed, without a press on continue.
    void leavingDuringSummarySavesDefaultsOnce()
    {
        FlowFixture f;
        f.backend().on("POST", summaryPath, FakeReply::json(200, summaryReply()));
        f.startLiveCall();
        // Only a company is filled in during the call. The role and the location checked in the
        // last body therefore come from the summary's filters.
        f.fill(QJsonObject{{"dream_companies", QJsonArray{"Globex"}}});
        f.vm->endCallPressed();
        spinUntil([&] { return f.vm->phase() == Phase::Summary; });
        // The summary's companies come first and the ones from the call follow.
        QCOMPARE(f.vm->summaryCompanies(), (QStringList{"Acme", "Globex"}));
        QCOMPARE(f.vm->summaryRoles(), QStringLiteral("Data"));
        f.vm->disappeared();
        // A repeated disappearance must not start a second completion; the outcome list and the
        // two saves below would show it.
        f.vm->disappeared();
        spinUntil([&] { return f.outcomes().contains("abandoned_summary_applied"); });
        // The order tells the story: the summary arrived, the step was left, and the background
        // work applied the summary.
        QCOMPARE(f.outcomes(), (QStringList{"fetch_succeeded", "abandoned", "abandoned_summary_applied"}));
        const auto bodies = f.savedBodies();
        QCOMPARE(bodies.size(), 2);
        const QJsonObject last = bodies.constLast();
        QCOMPARE(last.value("voiceOnboardingCompleted").toBool(), true);
        QCOMPARE(last.value("wantedJobFunctions").toArray(), QJsonArray{"data"});
        QCOMPARE(last.value("locationFilter").toString(), QStringLiteral("us"));
        QCOMPARE(last.value("voicePrefsNormalized").toObject().value("dream_companies").toArray(),
                 (QJsonArray{"Acme", "Globex"}));
    }

    // Here the summary is still unanswered when the user leaves. The completion does not wait for
    // it and finishes with the call's own answers.
    void leavingWhileTheSummaryIsWrittenCompletesInTheBackground()
    {
        FlowFixture f;
        QSignalSpy completed(f.vm.get(), &VoiceOnboardingViewModel::completed);
        f.backend().on("POST", summaryPath, FakeReply::json(200, summaryReply()).heldUntil("summary"));
        f.startLiveCall();
        f.fill(QJsonObject{{"roles", QJsonArray{"data"}}, {"dream_companies", QJsonArray{"Globex"}}});
        f.vm->endCallPressed();
        spinUntil([&] { return f.backend().requestCount("POST", summaryPath) == 1; });
        f.vm->disappeared();
        spinUntil([&] { return f.outcomes().size() == 2; });
        QCOMPARE(f.outcomes(), (QStringList{"abandoned", "abandoned_completed"}));
        // The signal drives the screen that was left, so a background finish sends none.
        QCOMPARE(completed.count(), 0);
        // "Globex" alone: the held summary with its "Acme" has had no part in what was stored.
        QCOMPARE(f.store->onboardingDreamCompanyNames(), QStringList{"Globex"});
        QCOMPARE(f.savedBodies().constLast().value("voiceOnboardingCompleted").toBool(), true);
        f.backend().releaseGate("summary");
    }

    // The plain case of a resend: the kept save goes out once more, is accepted and is then no
    // longer kept.
    void failedBackgroundSaveIsKeptAndResent()
    {
        FlowFixture f;
        f.keepAFailedBackgroundSave();
        QVERIFY(f.completion->hasPendingSave());
        auto resend = f.completion->resendPendingSave();
        spinUntil([&] { return !f.completion->hasPendingSave(); });
        QCOMPARE(f.savedBodies().constLast().value("voiceOnboardingCompleted").toBool(), true);
    }

    void keptSaveEnds_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("signed out") << "sign-out";
        QTest::newRow("onboarded by another path") << "onboarded";
        QTest::newRow("newer preferences saved") << "newer-save";
        QTest::newRow("resend refused") << "refused";
    }
    // A kept background save is one answer, never a standing order: sign-out, the account
    // onboarded by any path, a newer accepted preference save or the server's refusal of
    // the resend each drop it, so it cannot overwrite newer preferences later.
    void keptSaveEnds()
    {
        QFETCH(QString, event);
        FlowFixture f;
        f.keepAFailedBackgroundSave();
        QVERIFY(f.completion->hasPendingSave());
        // The count so far, two from the helper, against which the requests caused by the event
        // are measured.
        const int savesBefore = f.backend().requestCount("PUT", f.preferencesPath());

        if (event == "sign-out") {
            // Resetting the store is the sign-out of these tests. The kept answers belong to
            // account 7 and must not outlive its session.
            f.store->reset();
        } else if (event == "onboarded") {
            // The account read says that the same account, id 7, has completed onboarding, while
            // its preferences carry no trace of the kept answers.
            f.backend().on("GET", "/api/roleseek/me",
                           FakeReply::json(200, QJsonObject{{"success", true},
                                                            {"user", QJsonObject{{"id", 7},
                                                                                 {"email", "ada@example.com"},
                                                                                 {"preferences", QJsonObject{{"wantsPM", false},
                                                                                                             {"wantsStrategyOps", false},
                                                                                                             {"wantsPartnerships", false},
                                                                                                             {"locationFilter", "us"},
                                                                                                             {"needsSponsorship", false}}},
                                                                                 {"subscription", QJsonObject{{"status", "active"}}},
                                                                                 {"onboardingCompleted", true}}}}));
            // The account read of a store over this test's client and the same settings.
            AppState::Dependencies deps;
            // A second store over the same settings does the reading. The completion, bound to the
            // first store, must find the save gone all the same.
            deps.userDefaults = f.defaults.get();
            deps.apiClient = f.client.client.get();
            deps.clock = &f.clock;
            AppState reading(deps);
            QVERIFY(await(reading.syncFromBackend(false)));
        } else if (event == "newer-save") {
            // Differs from the kept answers, where sponsorship is false, so sending the old save
            // later would undo the user's newer choice.
            JobPreferences newer;
            newer.needsSponsorship = true;
            f.replySaved(newer);
            await(f.store->flushPendingPreferenceSync(newer));
        } else {
            // A refusal inside a 200 reply: success false counts as a no, although the HTTP status
            // alone looks fine.
            f.reply(FakeReply::json(200, QJsonObject{{"success", false}, {"error", "invalid"}}));
            await(f.completion->resendPendingSave());
        }
        QVERIFY(!f.completion->hasPendingSave());
        // Nothing of it is sent any more.
        const int savesAfterEvent = f.backend().requestCount("PUT", f.preferencesPath());
        // Asking for a resend with nothing kept is harmless and sends no request.
        await(f.completion->resendPendingSave());
        QCOMPARE(f.backend().requestCount("PUT", f.preferencesPath()), savesAfterEvent);
        // The event itself may account for one save at most: the newer preferences or the refused
        // resend. Signing out needs none.
        QVERIFY(savesAfterEvent <= savesBefore + 1);
    }

    // A kept save ends on its resend's answer: accepted; refused (a 4xx, or a reply saying
    // no), which the same body would meet again, the user told once; or, not answered (5xx,
    // dropped, time-out, rate limit), sent again at later syncs until the third resend, then
    // given up and the user told once. The count lives with the kept save, across starts.
    void aKeptSaveEndsOnARefusalOrAfterItsResends_data()
    {
        QTest::addColumn<FakeReply>("answer");
        // How many times the save is sent before it is dropped: once for a definite answer, and up
        // to the bound where the server gave none.
        QTest::addColumn<int>("resends");
        QTest::addColumn<bool>("told");
        const int bound = VoiceOnboardingCompletion::maxFailedResends;
        QTest::newRow("accepted") << FakeReply::json(200, QJsonObject{{"success", true}}) << 1 << false;
        QTest::newRow("2xx saying no") << FakeReply::json(200, QJsonObject{{"success", false}, {"error", "invalid"}}) << 1 << true;
        QTest::newRow("400") << FakeReply::json(400, QJsonObject{{"error", "invalid body"}}) << 1 << true;
        // The status alone is enough for a refusal; no error text is needed in the reply.
        QTest::newRow("422 without a body") << FakeReply::empty(422) << 1 << true;
        QTest::newRow("500") << FakeReply::json(500, QJsonObject{{"error", "down"}}) << bound << true;
        QTest::newRow("503 page") << FakeReply::text(503, "<html>down</html>") << bound << true;
        // A 4xx by number, yet treated like a server that is down: a rate limit says nothing about
        // the body, so the same save may be accepted later.
        QTest::newRow("429") << FakeReply::json(429, QJsonObject{}) << bound << true;
        QTest::newRow("dropped connection") << FakeReply::dropConnection() << bound << true;
    }
    void aKeptSaveEndsOnARefusalOrAfterItsResends()
    {
        QFETCH(FakeReply, answer);
        QFETCH(int, resends);
        QFETCH(bool, told);
        FlowFixture f;
        f.keepAFailedBackgroundSave();
        QVERIFY(f.completion->hasPendingSave());
        // Takes the place of the fixture's success route; the two answers queued by the helper are
        // used up by now.
        f.backend().on("PUT", f.preferencesPath(), answer);
        const int savesBefore = f.backend().requestCount("PUT", f.preferencesPath());
        int tellings = 0;
        // One account sync after another, each in a new start of the app over the same settings.
        for (int sync = 0; sync < VoiceOnboardingCompletion::maxFailedResends + 2; ++sync) {
            // A new completion in each round has nothing in memory from the one before, so the
            // kept save and its count of failed resends have to come from the settings. The loop
            // makes two rounds more than the bound, to show that nothing is sent after the save
            // was given up.
            VoiceOnboardingCompletion::Dependencies deps;
            deps.store = f.store.get();
            deps.api = f.client.client.get();
            VoiceOnboardingCompletion started(deps);
            await(started.resendPendingSave());
            // With a bound of 3 the save is still kept after the first and second rounds (1 < 3, 2
            // < 3) and gone after the third (3 < 3 is false). With one resend it is gone after the
            // first.
            QCOMPARE(started.hasPendingSave(), sync + 1 < resends);
            // Draining takes the message out, so a message found in a later round would be a
            // second telling and would be counted as such.
            if (const auto drained = f.store->drainPendingNavigation()) {
                ++tellings;
                QCOMPARE(drained->navigation.kind(), PendingNavigation::Kind::InfoMessage);
                QCOMPARE(drained->navigation.message(), VoiceOnboardingCompletion::saveLostMessage());
            }
        }
        // Five rounds run when the bound is 3, but the backend has seen one save for a definite
        // answer and three for an unanswered one.
        QCOMPARE(f.backend().requestCount("PUT", f.preferencesPath()) - savesBefore, resends);
        QCOMPARE(tellings, told ? 1 : 0);
    }

    // A newer preference save that goes through while the resend waits drops the kept save;
    // the resend's failure then keeps nothing and tells nothing.
    void aResendAnsweredAfterANewerSaveKeepsNothing()
    {
        FlowFixture f;
        f.keepAFailedBackgroundSave();
        // Held, so the resend is on its way but undecided while the newer save goes through.
        f.backend().enqueue("PUT", f.preferencesPath(), FakeReply::json(500, QJsonObject{}).heldUntil("resend"));
        bool resent = false;
        // Takes its pointers as parameters and not as captures: parameters are copied into the
        // coroutine's frame, whereas captures belong to the lambda object and are lost with it.
        auto run = [](VoiceOnboardingCompletion *completion, bool *done) -> QCoro::Task<> {
            auto resend = completion->resendPendingSave();
            co_await resend;
            *done = true;
        };
        auto task = run(f.completion.get(), &resent);
        // The resend has to reach the backend first; a newer save made before that would drop the
        // kept one and there would be nothing to send.
        spinUntil([&] { return f.backend().heldReplyCount("resend") == 1; });
        JobPreferences newer;
        newer.needsSponsorship = true;
        f.replySaved(newer);
        await(f.store->flushPendingPreferenceSync(newer));
        // Dropped by the newer save alone, with the resend still unanswered.
        QVERIFY(!f.completion->hasPendingSave());
        f.backend().releaseGate("resend");
        spinUntil([&] { return resent; });
        // The late 500 must not put the save back, as its answers are older than what the server
        // now holds.
        QVERIFY(!f.completion->hasPendingSave());
        // The user has lost nothing here, since newer preferences are in place, so there is no
        // message about a lost save.
        QVERIFY(!f.store->drainPendingNavigation());
    }

    // Told beside a destination already staged for the main window, never in its place.
    void aLostSaveIsToldBesideAStagedDestination()
    {
        FlowFixture f;
        f.keepAFailedBackgroundSave();
        // Staged before the resend, so the message finds the place for a destination already
        // taken.
        f.store->stagePendingNavigation(PendingNavigation::job(42));
        f.backend().on("PUT", f.preferencesPath(), FakeReply::json(400, QJsonObject{{"error", "invalid body"}}));
        await(f.completion->resendPendingSave());
        const auto drained = f.store->drainPendingNavigation();
        QVERIFY(drained);
        QCOMPARE(drained->navigation, PendingNavigation::job(42));
        // The message travels as a toast along with the job. With no destination staged it is a
        // navigation of its own, of kind InfoMessage.
        QCOMPARE(drained->infoToast, std::optional(VoiceOnboardingCompletion::saveLostMessage()));
    }

    // Left while the finishing save after a missed summary is on its way: that save is the
    // only one, and its answer finishes the flow in the background (seeded, or kept to be
    // sent again).
    void leavingDuringTheFinalSaveSavesOnce_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("not saved") << false;
    }
    void leavingDuringTheFinalSaveSavesOnce()
    {
        QFETCH(bool, saved);
        FlowFixture f;
        QSignalSpy completed(f.vm.get(), &VoiceOnboardingViewModel::completed);
        f.backend().on("POST", summaryPath, FakeReply::json(500, QJsonObject{{"error", "boom"}}));
        const FakeReply finalAnswer = saved ? FakeReply::json(200, QJsonObject{{"success", true}})
                                            : FakeReply::json(500, QJsonObject{{"error", "down"}});
        // The first save is accepted at once and the finishing one is held, which leaves a moment
        // to leave the screen while it is under way.
        f.backend().enqueue("PUT", f.preferencesPath(),
                            QList<FakeReply>{FakeReply::json(200, QJsonObject{{"success", true}}), finalAnswer.heldUntil("final")});
        f.startLiveCall();
        f.fill(QJsonObject{{"roles", QJsonArray{"data"}}, {"dream_companies", QJsonArray{"Globex"}}});
        f.vm->endCallPressed();
        // A held reply at this gate means that the finishing save was sent; leaving earlier would
        // test a different path.
        spinUntil([&] { return f.backend().heldReplyCount("final") == 1; });
        f.vm->disappeared();
        f.backend().releaseGate("final");
        const QString last = saved ? "abandoned_completed" : "abandoned_completion_failed";
        // The outcome event alone is not enough to wait for: the completion may still be at work
        // when it is recorded, and the checks below need its final state.
        spinUntil([&] { return f.outcomes().contains(last) && !f.completion->isCompletingAbandoned(); });
        QCOMPARE(f.outcomes(), (QStringList{"fetch_failed", "abandoned", last}));
        // The save after the call and the finishing save. A third would mean that the background
        // completion sent the same answers again instead of taking over the one in flight.
        QCOMPARE(f.savedBodies().size(), 2);
        QCOMPARE(f.savedBodies().constLast().value("voiceOnboardingCompleted").toBool(), true);
        QCOMPARE(completed.count(), 0);
        // Only the refused save is kept for a resend; an accepted one leaves nothing behind.
        QCOMPARE(f.completion->hasPendingSave(), !saved);
        if (saved)
            QCOMPARE(f.store->onboardingDreamCompanyNames(), QStringList{"Globex"});
        // Nothing more goes out.
        QCoreApplication::processEvents();
        // Counted again after pending events have run, to catch a save that was merely queued at
        // the first count.
        QCOMPARE(f.savedBodies().size(), 2);
    }

    // A dream company is counted as followed only when the write says yes: "success" false
    // is a failed write, whatever else the reply holds.
    void dreamCompanyFavouriteOutcomes_data()
    {
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<bool>("favorited");
        QTest::addColumn<int>("failures");
        QTest::newRow("accepted") << FakeReply::json(200, QJsonObject{{"success", true}, {"isFavorite", true}}) << true << 0;
        // A reply that confirms the write but is silent about the state counts as followed.
        QTest::newRow("accepted, state not said") << FakeReply::json(200, QJsonObject{{"success", true}}) << true << 0;
        QTest::newRow("success false") << FakeReply::json(200, QJsonObject{{"success", false}}) << false << 1;
        QTest::newRow("success false, favourite said")
            << FakeReply::json(200, QJsonObject{{"success", false}, {"isFavorite", true}}) << false << 1;
        // A third result beside followed and failed: the write went through, but the server says
        // that the company is no favourite, so neither count goes up.
        QTest::newRow("not a favourite") << FakeReply::json(200, QJsonObject{{"success", true}, {"isFavorite", false}}) << false << 0;
        QTest::newRow("failed") << FakeReply::json(500, QJsonObject{}) << false << 1;
    }
    void dreamCompanyFavouriteOutcomes()
    {
        QFETCH(FakeReply, answer);
        QFETCH(bool, favorited);
        QFETCH(int, failures);
        FlowFixture f;
        // Replaces the empty search result by one exact match with id 51, not yet followed, which
        // leads to the favourite request checked below.
        f.backend().onPrefix("GET", searchPrefix, [](const RecordedRequest &) {
            return FakeReply::json(200, QJsonObject{{"success", true},
                                                    {"companies", QJsonArray{QJsonObject{{"id", 51}, {"name", "Acme"}, {"is_favorite", false}}}}});
        });
        f.backend().on("POST", "/api/roleseek/companies/51/favorite", answer);
        // The event source is shared by the whole process, so the spy is made right before the
        // seeding to count the signals of this run.
        QSignalSpy posted(&AppEvents::shared(), &AppEvents::pelloraCompanyFavoriteDidChange);
        // Called directly, without a view model or a call, since only the handling of the
        // favourite reply is in question.
        await(VoiceDreamCompanies::seedResolved(*f.client.client, *f.store, {"Acme"}));
        QCOMPARE(f.backend().requestCount("POST", "/api/roleseek/companies/51/favorite"), 1);
        // The match is selected whatever the favourite write says; just its followed state depends
        // on the answer.
        QCOMPARE(f.store->onboardingSelectedCompanies().size(), 1);
        QCOMPARE(f.store->onboardingSelectedCompanies().first().isFavorite, favorited);
        QCOMPARE(f.store->onboardingFavoritedCompanyIds().contains(51), favorited);
        QCOMPARE(posted.count(), favorited ? 1 : 0);
        QCOMPARE(f.events("company_favorited").size(), favorited ? 1 : 0);
        QCOMPARE(f.events("onboarding_voice_company_favorite_failed").size(), failures);
        QCOMPARE(f.lastEvent("onboarding_voice_dream_companies_resolved").value("favorited_count").toInt(), favorited ? 1 : 0);
    }

    // Signed out while the background completion searched for the dream companies: the
    // matches and the finishing save belong to the account that left, so the next
    // account's selection, favourites and server preferences stay untouched.
    void backgroundCompletionStopsAtSignOut()
    {
        FlowFixture f;
        f.backend().on("POST", summaryPath, FakeReply::json(200, summaryReply()));
        f.startLiveCall();
        f.fill(QJsonObject{{"location", "us"}});
        f.vm->endCallPressed();
        spinUntil([&] { return f.vm->phase() == Phase::Summary; });
        // Put in place once the summary is showing, so that the search made by the background
        // completion is the one that gets held.
        f.backend().onPrefix("GET", searchPrefix, [](const RecordedRequest &) {
            return FakeReply::json(200, QJsonObject{{"success", true},
                                                    {"companies", QJsonArray{QJsonObject{{"id", 51}, {"name", "Acme"}}}}})
                .heldUntil("search");
        });
        f.vm->disappeared();
        // The completion now waits between finding the companies and storing them, which is the
        // moment the sign-out has to hit.
        spinUntil([&] { return f.backend().heldReplyCount("search") == 1; });
        const int savesBefore = f.savedBodies().size();
        // Account 7 leaves and account 8 comes in while the search is unanswered. A completion
        // that checked only whether someone is signed in would go on and write to the wrong
        // account.
        f.store->reset();
        f.store->setCurrentAuthenticatedAccountId(8);
        f.backend().releaseGate("search");
        spinUntil([&] { return !f.completion->isCompletingAbandoned(); });
        QVERIFY(f.store->onboardingSelectedCompanies().isEmpty());
        QVERIFY(f.store->onboardingFavoritedCompanyIds().isEmpty());
        QVERIFY(f.store->onboardingDreamCompanyNames().isEmpty());
        // Both methods are counted, so the check holds whichever one a favourite write uses.
        QCOMPARE(f.backend().requestCount("PUT", "/api/roleseek/companies/51/favorite")
                     + f.backend().requestCount("POST", "/api/roleseek/companies/51/favorite"), 0);
        QCOMPARE(f.savedBodies().size(), savesBefore);
        // The finishing save is not kept either: a resend later would carry the first account's
        // answers into the second one's session.
        QVERIFY(!f.completion->hasPendingSave());
    }

    // Limits the searches without losing names: nine approved companies lead to six searches,
    // while all nine are stored.
    void approvedNineNamesSearchSix()
    {
        FlowFixture f;
        QSignalSpy completed(f.vm.get(), &VoiceOnboardingViewModel::completed);
        QJsonArray nine;
        for (int i = 1; i <= 9; ++i)
            nine.append(QStringLiteral("Company %1").arg(i));
        f.backend().on("POST", summaryPath, FakeReply::json(200, summaryReply(nine)));
        f.startLiveCall();
        f.fill(QJsonObject{{"roles", QJsonArray{"data"}}});
        f.vm->endCallPressed();
        spinUntil([&] { return f.vm->phase() == Phase::Summary; });
        f.vm->continueSummary();
        // A second press while the save runs must neither save again nor strand the first.
        f.vm->continueSummary();
        spinUntil([&] { return completed.count() == 1; });
        QCOMPARE(completed.at(0).at(0).toBool(), true);
        int searches = 0;
        for (const auto &r : f.backend().requests())
            searches += r.path.startsWith(searchPrefix) ? 1 : 0;
        // Six of the nine names were looked up; the second press on continue added no further
        // round.
        QCOMPARE(searches, 6);
        const QVariantMap resolved = f.lastEvent("onboarding_voice_dream_companies_resolved");
        // The event reports the nine names that were asked for, not the six searched. None
        // matched, as the fixture's search finds nothing.
        QCOMPARE(resolved.value("requested_count").toInt(), 9);
        QCOMPARE(resolved.value("matched_count").toInt(), 0);
        QCOMPARE(f.store->onboardingDreamCompanyNames().size(), 9);
        QCOMPARE(f.outcomes().constLast(), QStringLiteral("succeeded"));
        // One save after the call and one for the approval, in spite of the double press.
        QCOMPARE(f.savedBodies().size(), 2);
    }

    // The agent's completion and the user's press on end arrive back to back. The first begins the
    // finish and the second must not begin it again.
    void completionWhileSavingOnlyStoresTheNarrative()
    {
        FlowFixture f;
        f.backend().on("POST", summaryPath, FakeReply::json(200, summaryReply()));
        f.startLiveCall();
        f.fill(QJsonObject{{"roles", QJsonArray{"data"}}});
        f.call->delegate->realtimeSessionDidComplete(QStringLiteral("A data person."));
        f.vm->endCallPressed();
        spinUntil([&] { return f.vm->phase() == Phase::Summary; });
        // One save and one end of the call although two events asked for them.
        QCOMPARE(f.savedBodies().size(), 1);
        QCOMPARE(f.call->ends.size(), 1);
    }

    // Nothing was captured in this call either, but the message names the time limit and not the
    // lack of context that a call ended by the user would report.
    void capShowsItsFailure()
    {
        FlowFixture f;
        f.startLiveCall();
        f.call->delegate->realtimeSessionDidHitDurationCap();
        spinUntil([&] { return f.vm->phase() == Phase::Failed; });
        QCOMPARE(f.vm->failureMessage(), VoiceOnboardingViewModel::timeLimitFailure);
    }

    // The call's first connection fails after the user muted and is retried on a new one:
    // the screen still says muted, so the new connection is muted too.
    void muteHoldsOnARetriedConnection()
    {
        FlowFixture f;
        f.startLiveCall();
        f.vm->toggleMute();
        // Remembers how many mute commands the call has had, since the one from the user's press
        // is already among them.
        const qsizetype mutesBefore = f.call->micMuted.size();
        // Publishes the state changes of a reconnect by hand: back to Connecting, then Live again
        // on the same scripted call.
        f.call->publish({VoiceCall::State::Kind::Connecting, {}});
        spinUntil([&] { return f.vm->phase() == Phase::Connecting; });
        f.call->publish({VoiceCall::State::Kind::Live, {}});
        spinUntil([&] { return f.vm->phase() == Phase::Calling; });
        QVERIFY(f.vm->isMuted());
        // The last value alone would prove nothing, as it was true before the reconnect. A longer
        // list shows that mute was sent again to the new connection.
        QVERIFY(f.call->micMuted.size() > mutesBefore);
        QCOMPARE(f.call->micMuted.constLast(), true);
    }

    void muteTogglesTheTrack()
    {
        FlowFixture f;
        f.startLiveCall();
        f.vm->toggleMute();
        f.vm->toggleMute();
        // The whole list is compared: one command for each press, first muted, then open again.
        QCOMPARE(f.call->micMuted, (QList<bool>{true, false}));
        QCOMPARE(f.vm->callSubtitle(),
                 QStringLiteral("Answer naturally. You can end the call once Pellora has enough context."));
        f.call->topic = QString();
        QCOMPARE(f.vm->callSubtitle(), QStringLiteral("Topic: "));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestVoiceOnboardingFlow)
#include "tst_voiceonboardingflow.moc"
