/*
 * Drives the apply-confirmation coordinator and the action toast through sign-out, a change of
 * sign-in and an undo, against a scripted backend and a clock moved by hand. Tests build their own
 * PromptsFixture, except the store reset one, which works on the shared coordinator. A reply that
 * must land after a session change is held behind a named gate: the test waits until the backend
 * holds it, changes the session, then releases it. Outcomes are read from the coordinator's state,
 * from signal spies and from the backend's record of requests.
 */
#include "jobs/JobEndpoints.h"
#include "harness/TestRegistry.h"
#include "state/PromptsFixture.h"

#include "state/ActionToastCoordinator.h"
#include "jobs/JobStatusEvents.h"
#include "core/AppEvents.h"

#include <QSignalSpy>
#include <QTest>

// Prompts, follow-ups and answers belong to the sign-in that made them; the action toast's
// undo restores a job to check later and asks about it again an hour on.
class TestPromptSession : public QObject
{
    Q_OBJECT
private slots:
    void signOutDropsPromptsAndFollowUps();
    void storeResetDropsTheSharedPrompts();
    void answerOutAtSignOutChangesNothing_data();
    void answerOutAtSignOutChangesNothing();
    void followUpOfAnotherSignInNeverReadsTheJob();
    void followUpReadAcrossASignInRaisesNothing();
    void toastUndoRestoresCheckLaterAndAsksAgain();
};

void TestPromptSession::signOutDropsPromptsAndFollowUps()
{
    PromptsFixture x;
    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(1));
    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(2));
    x.coordinator->scheduleFollowUp(3);
    // Attached after the prompts went in, so the count below covers the reset alone: one signal,
    // although two prompts are dropped.
    QSignalSpy changed(x.coordinator.get(), &ApplyConfirmationCoordinator::activePromptChanged);

    x.coordinator->resetForSignOut();
    QVERIFY(!x.coordinator->activePrompt());
    QVERIFY(x.coordinator->queuedPrompts().isEmpty());
    QVERIFY(!x.coordinator->hasScheduledFollowUp(3));
    QCOMPARE(changed.count(), 1);
    // A follow-up comes due after one hour, so two hours would surely have set off one that was
    // still scheduled.
    x.clock.advance(2h);
    QCoreApplication::processEvents();
    QCOMPARE(x.f.backend.requestCount(), 0);
}

void TestPromptSession::storeResetDropsTheSharedPrompts()
{
    // The dependencies carry a bare pointer to these defaults, so they are declared before the
    // store and destroyed after it.
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    AppState::Dependencies dependencies;
    dependencies.userDefaults = defaults.get();
    AppState store(dependencies);
    auto &shared = ApplyConfirmationCoordinator::shared();
    shared.enqueuePrompt(PromptsFixture::makePrompt(8));
    shared.enqueuePrompt(PromptsFixture::makePrompt(9));
    store.reset();
    QVERIFY(!shared.activePrompt());
    QVERIFY(shared.queuedPrompts().isEmpty());
}

void TestPromptSession::answerOutAtSignOutChangesNothing_data()
{
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("accepted") << true;
    // A refusal is still an HTTP 200, only with "success" false, so both rows run the path of a
    // delivered reply.
    QTest::newRow("refused") << false;
}

void TestPromptSession::answerOutAtSignOutChangesNothing()
{
    QFETCH(bool, succeeds);
    PromptsFixture x;
    x.f.backend.on("POST", PromptsFixture::actionPath(5),
                   FakeReply::json(200, QJsonObject{{"success", succeeds}}).heldUntil("answer"));
    QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
    QSignalSpy toasts(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
    QSignalSpy firstAction(x.coordinator.get(), &ApplyConfirmationCoordinator::firstJobActionTaken);
    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(5));

    // Not awaited here: the reply stays held until the gate is released further down.
    auto answer = x.coordinator->confirmActivePromptApplied();
    // The request must have reached the backend before the reset; otherwise the test would not
    // show an answer caught in flight.
    QTRY_COMPARE(x.f.backend.heldReplyCount("answer"), 1);
    // Sign-out resets the coordinator before it clears the sign-in.
    x.coordinator->resetForSignOut();
    x.f.backend.releaseGate("answer");
    await(std::move(answer));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(toasts.count(), 0);
    QCOMPARE(firstAction.count(), 0);
    QVERIFY(!x.coordinator->activePrompt());
    QVERIFY(x.coordinator->queuedPrompts().isEmpty());
}

void TestPromptSession::followUpOfAnotherSignInNeverReadsTheJob()
{
    PromptsFixture x;
    x.coordinator->scheduleFollowUp(4);
    // New tokens without resetForSignOut: the coordinator has to notice by itself that the
    // follow-up belongs to an earlier sign-in.
    QVERIFY(x.f.client->setTokens("other-access", "other-refresh", false));
    x.clock.advance(1h);
    QCOMPARE(x.f.backend.requestCount(), 0);
    // The stale follow-up is dropped when it comes due, not kept for a later try.
    QVERIFY(!x.coordinator->hasScheduledFollowUp(4));
}

void TestPromptSession::followUpReadAcrossASignInRaisesNothing()
{
    PromptsFixture x;
    x.coordinator->primeNudgeBaseline();
    // Puts the time written into the job's detail one second after the baseline.
    x.clock.advance(1s);
    x.f.backend.on("GET", PromptsFixture::detailPath(4),
                   FakeReply::json(200, QJsonObject{{"success", true},
                                                    {"job", PromptsFixture::detailJson(4, "check_later", x.clock.now())}})
                       .heldUntil("detail"));
    x.coordinator->scheduleFollowUp(4);
    x.clock.advance(1h);
    QTRY_COMPARE(x.f.backend.heldReplyCount("detail"), 1);
    QVERIFY(x.f.client->setTokens("other-access", "other-refresh", false));
    x.f.backend.releaseGate("detail");
    // Polled, because the released reply still has to travel through the event loop.
    QTRY_VERIFY(!x.coordinator->hasScheduledFollowUp(4));
    QVERIFY(!x.coordinator->activePrompt());
    // A read that is thrown away does not count as having asked about the job.
    QVERIFY(!x.coordinator->alreadyNudgedAt(4));
}

void TestPromptSession::toastUndoRestoresCheckLaterAndAsksAgain()
{
    PromptsFixture x;
    x.coordinator->primeNudgeBaseline();
    x.clock.advance(1s);
    x.f.backend.on("POST", PromptsFixture::actionPath(42),
                   FakeReply::json(200, QJsonObject{{"success", true}, {"status", "check_later"}}));
    x.serveDetail(42, PromptsFixture::detailJson(42, "check_later", x.clock.now()));

    ActionToastCoordinator::Dependencies dependencies;
    // These callbacks hold the fixture by reference, so it must outlive the toast; being declared
    // first, it does.
    dependencies.undoRequest = [&x](qint64 jobId, JobAction action) { return JobEndpoints::updateJobStatus(*x.f.client, jobId, action); };
    dependencies.sessionGeneration = [&x] { return x.f.client->currentGeneration().value; };
    dependencies.scheduleFollowUp = [&x](qint64 jobId) { x.coordinator->scheduleFollowUp(jobId); };
    dependencies.cancelFollowUp = [&x](qint64 jobId) { x.coordinator->cancelFollowUp(jobId); };
    dependencies.clock = &x.clock;
    ActionToastCoordinator toast(dependencies);
    QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
    QSignalSpy confirmed(&AppEvents::shared(), &AppEvents::pelloraActionConfirmed);

    // "Won't apply" on a job that was in check later, then undo.
    toast.present(42, JobAction::NotInterested, "Role 42", JobUserStatus::CheckLater);
    toast.undo();
    // Checked without running the event loop: undo announces the restored status at once, before
    // the server answers. It also shows that presenting the toast announced no change.
    QCOMPARE(changed.count(), 1);
    const QVariantMap restored = changed.at(0).at(0).toMap();
    QCOMPARE(JobStatusEvents::status(restored), std::optional(JobUserStatus::CheckLater));
    QCOMPARE(JobStatusEvents::previousStatus(restored), std::optional(JobUserStatus::NotInterested));
    QVERIFY(JobStatusEvents::isOptimistic(restored));
    // The confirmation follows the server's reply, hence the wait.
    QTRY_COMPARE(confirmed.count(), 1);
    QCOMPARE(JobStatusEvents::status(confirmed.at(0).at(0).toMap()), std::optional(JobUserStatus::CheckLater));
    // The request asks for "undo" and does not name the status to return to.
    QCOMPARE(x.f.backend.lastRequest().jsonObject(), (QJsonObject{{"action", "undo"}}));

    // Back in check later, the job is asked about an hour on.
    QVERIFY(x.coordinator->hasScheduledFollowUp(42));
    x.clock.advance(1h);
    QTRY_COMPARE(x.activeJobId(), std::optional<qint64>(42));
}

PELLORA_TEST_GUILESS_MAIN(TestPromptSession)
#include "tst_promptsession.moc"
