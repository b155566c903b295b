/*
 * Runs the apply-confirmation coordinator against a fake backend and a clock that moves only when
 * a test advances it, so an hour's delay passes in one call. A scheduled follow-up fetches the
 * job's detail when it falls due and becomes a prompt if the status is still check_later; an
 * answer to the prompt is posted, and a successful one announces the new status and brings up the
 * next prompt. Each test builds its own fixture, but status events and toasts travel through the
 * process-wide AppEvents object, so spies on it are set up before the answer is given. Replies
 * arrive through the event loop, which is why results are awaited with the QTRY macros.
 */
#include "harness/TestRegistry.h"
#include "state/PromptsFixture.h"

#include "jobs/JobStatusEvents.h"
#include "core/AppEvents.h"

#include <QSignalSpy>
#include <QTest>


// The prompt queue, the follow-ups and the two answers of the apply-confirmation card.
class TestApplyConfirmation : public QObject
{
    Q_OBJECT
private slots:
    void followUpPromptsAfterItsDelay();
    void followUpWithoutCheckLaterGivesNoPrompt_data();
    void followUpWithoutCheckLaterGivesNoPrompt();
    void followUpThatFailsGivesNoPrompt();
    void reschedulingLeavesOneFollowUp();
    void schedulingRemovesTheJobsShowingPrompt();
    void queueKeepsOrderAndOnePromptPerJob();
    void successfulAnswerPostsTheStatus_data();
    void successfulAnswerPostsTheStatus();
    void failedAnswerKeepsThePrompt_data();
    void failedAnswerKeepsThePrompt();
    void failedAnswerQueuesADismissedPromptAgain();
    void failedAnswerOfAWithdrawnJobIsNotQueued();
    void secondAnswerWhileOneIsOutIsIgnored();
    void answerWithoutPromptSendsNothing();
    void openJobStagesNavigationAndKeepsThePrompt();
};

void TestApplyConfirmation::followUpPromptsAfterItsDelay()
{
    PromptsFixture x;
    x.coordinator->primeNudgeBaseline();
    // Moves time on after the baseline is primed, so filedAt is strictly later than the baseline
    // and not equal to it.
    x.clock.advance(1s);
    const QDateTime filedAt = x.clock.now();
    x.serveDetail(42, PromptsFixture::detailJson(42, "check_later", filedAt));
    QSignalSpy shown(x.coordinator.get(), &ApplyConfirmationCoordinator::activePromptChanged);

    x.coordinator->scheduleFollowUp(42);
    // The delay is pinned from both sides: at 59 minutes nothing has been requested, and the one
    // further minute that completes the hour brings the prompt.
    x.clock.advance(59min);
    QCOMPARE(x.f.backend.requestCount(), 0);
    x.clock.advance(1min);
    QTRY_VERIFY(x.coordinator->activePrompt().has_value());

    QCOMPARE(shown.count(), 1);
    const auto request = x.f.backend.lastRequest();
    QCOMPARE(request.path, PromptsFixture::detailPath(42));
    const PromptsFixture::Prompt prompt = *x.coordinator->activePrompt();
    QCOMPARE(prompt.id, 42);
    QCOMPARE(prompt.jobTitle, "Role 42");
    QCOMPARE(prompt.companyName, "Acme");
    QCOMPARE(prompt.location, std::optional<QString>("New York, NY"));
    QCOMPARE(prompt.matchScore, std::optional<qint64>(87));
    QCOMPARE(prompt.jobFunctionLabel, std::optional<QString>("Product"));
    QCOMPARE(prompt.summarySnippet, std::optional<QString>("Build & ship"));
    // A follow-up is used up by firing; it does not stay scheduled behind the prompt it produced.
    QVERIFY(!x.coordinator->hasScheduledFollowUp(42));
    // The status change asked about is recorded, so the job is not asked about it again.
    QCOMPARE(x.coordinator->alreadyNudgedAt(42), std::optional(filedAt));
}

void TestApplyConfirmation::followUpWithoutCheckLaterGivesNoPrompt_data()
{
    QTest::addColumn<QString>("status");
    QTest::newRow("applying") << "applying";
    QTest::newRow("applied") << "applied_confirmed";
    QTest::newRow("not interested") << "not_interested";
    QTest::newRow("no status") << "";
}

// Each row is a status other than check_later. The job is still fetched once, because the
// coordinator learns the status only from that reply, but nobody is asked.
void TestApplyConfirmation::followUpWithoutCheckLaterGivesNoPrompt()
{
    QFETCH(QString, status);
    PromptsFixture x;
    x.coordinator->primeNudgeBaseline();
    x.clock.advance(1s);
    x.serveDetail(42, PromptsFixture::detailJson(42, status, x.clock.now()));
    x.coordinator->scheduleFollowUp(42);
    x.clock.advance(1h);
    // A follow-up without a prompt has no signal to wait for, so its removal from the schedule
    // marks the end. Checking for a missing prompt straight after the clock moves could pass
    // simply because the reply had not arrived.
    QTRY_VERIFY(!x.coordinator->hasScheduledFollowUp(42));
    QCOMPARE(x.f.backend.requestCount(), 1);
    QVERIFY(!x.coordinator->activePrompt());
    // No question was asked, so none is recorded. The first test shows the opposite case, where
    // the status time is stored.
    QVERIFY(!x.coordinator->alreadyNudgedAt(42));
}

void TestApplyConfirmation::followUpThatFailsGivesNoPrompt()
{
    PromptsFixture x;
    x.f.backend.on("GET", PromptsFixture::detailPath(42), FakeReply::json(500, QJsonObject{}));
    x.coordinator->scheduleFollowUp(42);
    x.clock.advance(1h);
    // The failed follow-up is dropped and not put back on the schedule, so waiting for its removal
    // works here as it does for a successful fetch.
    QTRY_VERIFY(!x.coordinator->hasScheduledFollowUp(42));
    QVERIFY(!x.coordinator->activePrompt());
    QCOMPARE(x.f.backend.requestCount(), 1); // no retry
}

void TestApplyConfirmation::reschedulingLeavesOneFollowUp()
{
    PromptsFixture x;
    x.coordinator->primeNudgeBaseline();
    x.clock.advance(1s);
    x.serveDetail(42, PromptsFixture::detailJson(42, "check_later", x.clock.now()));
    x.coordinator->scheduleFollowUp(42);
    x.clock.advance(30min);
    // Scheduling again restarts the hour from now: the due time moves from minute 60 to minute 90.
    // No request at 60 and exactly one at 90 show that the first timer was replaced and did not
    // run alongside the second.
    x.coordinator->scheduleFollowUp(42);
    x.clock.advance(30min); // the first follow-up's hour: it was replaced
    QCOMPARE(x.f.backend.requestCount(), 0);
    x.clock.advance(30min);
    QTRY_VERIFY(x.coordinator->activePrompt().has_value());
    QCOMPARE(x.f.backend.requestCount(), 1);
}

void TestApplyConfirmation::schedulingRemovesTheJobsShowingPrompt()
{
    PromptsFixture x;
    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(1));
    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(2));
    // Job 1 is on screen and job 2 waits. Scheduling job 1 takes its prompt away, so job 2 moves
    // up and the queue is left empty.
    x.coordinator->scheduleFollowUp(1);
    QCOMPARE(x.activeJobId(), std::optional<qint64>(2));
    QVERIFY(x.queuedJobIds().isEmpty());
    QVERIFY(x.coordinator->hasScheduledFollowUp(1));
}

void TestApplyConfirmation::queueKeepsOrderAndOnePromptPerJob()
{
    PromptsFixture x;
    QSignalSpy changed(x.coordinator.get(), &ApplyConfirmationCoordinator::activePromptChanged);
    for (qint64 id : {1, 2, 3})
        x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(id));
    // Three prompts go in but only the first changes what is on screen, so the signal fires once;
    // jobs 2 and 3 join the queue silently.
    QCOMPARE(changed.count(), 1);
    // Repeats a waiting job with a different title, then the showing job. Both are dropped: the
    // order stays 1, 2, 3 and job 2 keeps its first title, so a repeat does not update the prompt
    // either.
    auto again = PromptsFixture::makePrompt(2);
    again.jobTitle = QStringLiteral("Other title");
    x.coordinator->enqueuePrompt(again);
    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(1));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(x.activeJobId(), std::optional<qint64>(1));
    QCOMPARE(x.queuedJobIds(), (QList<qint64>{2, 3}));
    QCOMPARE(x.coordinator->queuedPrompts().first().jobTitle, "Role 2");

    x.coordinator->dismissActivePrompt();
    QCOMPARE(x.activeJobId(), std::optional<qint64>(2));
    x.coordinator->dismissActivePrompt();
    QCOMPARE(x.activeJobId(), std::optional<qint64>(3));
    x.coordinator->dismissActivePrompt();
    QVERIFY(!x.coordinator->activePrompt());
    // Dismissing is purely local; going through all three prompts tells the server nothing.
    QCOMPARE(x.f.backend.requestCount(), 0);
}

void TestApplyConfirmation::successfulAnswerPostsTheStatus_data()
{
    QTest::addColumn<JobAction>("action");
    QTest::addColumn<QString>("status");
    QTest::newRow("applied") << JobAction::ConfirmApplied << "applied_confirmed";
    QTest::newRow("won't apply") << JobAction::NotInterested << "not_interested";
}

// Two prompts are queued so that the end of the test can show job 5 leaving and job 6 taking its
// place.
void TestApplyConfirmation::successfulAnswerPostsTheStatus()
{
    QFETCH(JobAction, action);
    QFETCH(QString, status);
    PromptsFixture x;
    x.f.backend.on("POST", PromptsFixture::actionPath(5), FakeReply::json(200, QJsonObject{{"success", true}}));
    QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
    QSignalSpy toasts(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
    QSignalSpy firstAction(x.coordinator.get(), &ApplyConfirmationCoordinator::firstJobActionTaken);
    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(5));
    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(6));

    action == JobAction::ConfirmApplied ? x.coordinator->answerApplied() : x.coordinator->answerWontApply();
    // Runs before the event loop has turned, so the reply cannot have been handled yet. Removing
    // the prompt at the moment of answering would fail here.
    QCOMPARE(x.activeJobId(), std::optional<qint64>(5)); // on screen until the server answers
    QTRY_COMPARE(changed.count(), 1);

    // Compares the whole body: it holds the action alone, and the job is identified by the request
    // path.
    QCOMPARE(x.f.backend.lastRequest().jsonObject(), (QJsonObject{{"action", JobActions::rawValue(action)}}));
    const QVariantMap payload = changed.at(0).at(0).toMap();
    // The key set must match exactly, so adding or dropping a payload key means changing this test
    // along with the code that listens for the event.
    QCOMPARE(QSet<QString>(payload.keyBegin(), payload.keyEnd()),
             (QSet<QString>{"jobId", "action", "status", "statusOperationID"}));
    QCOMPARE(payload.value("jobId").toLongLong(), 5);
    QCOMPARE(payload.value("action").toString(), JobActions::rawValue(action));
    QCOMPARE(payload.value("status").toString(), status);
    // 36 characters is the length of a UUID written with hyphens and without braces.
    QCOMPARE(JobStatusEvents::operationID(payload)->size(), 36);
    QCOMPARE(firstAction.count(), 1);
    QCOMPARE(toasts.count(), 0);
    QCOMPARE(x.activeJobId(), std::optional<qint64>(6));
}

// A refusal can come as an HTTP error, as a 200 whose body says success is false, or as no reply
// at all. The three must end alike, so the HTTP code alone does not decide whether an answer
// counted.
void TestApplyConfirmation::failedAnswerKeepsThePrompt_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::newRow("server error") << FakeReply::json(500, QJsonObject{});
    QTest::newRow("no success") << FakeReply::json(200, QJsonObject{{"success", false}});
    QTest::newRow("connection dropped") << FakeReply::dropConnection();
}

void TestApplyConfirmation::failedAnswerKeepsThePrompt()
{
    QFETCH(FakeReply, reply);
    PromptsFixture x;
    x.f.backend.on("POST", PromptsFixture::actionPath(5), reply);
    QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
    QSignalSpy toasts(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
    QSignalSpy firstAction(x.coordinator.get(), &ApplyConfirmationCoordinator::firstJobActionTaken);
    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(5));
    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(6));

    x.coordinator->answerApplied();
    // The toast is the visible end of a failed answer, so it is awaited first; the checks that
    // nothing else was announced would prove little before it.
    QTRY_COMPARE(toasts.count(), 1);
    QCOMPARE(toasts.at(0).at(0).toMap().value("message").toString(),
             ApplyConfirmationCoordinator::answerFailedMessage());
    // Job 5 stays in front with job 6 still behind it, so the user can answer again without losing
    // the order.
    QCOMPARE(x.activeJobId(), std::optional<qint64>(5));
    QCOMPARE(x.queuedJobIds(), QList<qint64>{6});
    QCOMPARE(changed.count(), 0);
    QCOMPARE(firstAction.count(), 0);
}

void TestApplyConfirmation::failedAnswerQueuesADismissedPromptAgain()
{
    PromptsFixture x;
    // The reply is held back until the gate named "answer" is released, which gives the test time
    // to act while the request is out.
    x.f.backend.on("POST", PromptsFixture::actionPath(5), FakeReply::json(503, QJsonObject{}).heldUntil("answer"));
    QSignalSpy toasts(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(5));
    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(6));

    x.coordinator->answerWontApply();
    // Waits until the backend is holding the reply, so the request has really been sent before the
    // prompt is dismissed.
    QTRY_COMPARE(x.f.backend.heldReplyCount("answer"), 1);
    x.coordinator->dismissActivePrompt();
    x.f.backend.releaseGate("answer");
    QTRY_COMPARE(toasts.count(), 1);
    // Job 6 came on screen when job 5 was dismissed and is not pushed aside by the failure; job 5
    // goes back behind it in the queue.
    QCOMPARE(x.activeJobId(), std::optional<qint64>(6));
    QCOMPARE(x.queuedJobIds(), QList<qint64>{5});
}

void TestApplyConfirmation::failedAnswerOfAWithdrawnJobIsNotQueued()
{
    PromptsFixture x;
    x.f.backend.on("POST", PromptsFixture::actionPath(5), FakeReply::json(503, QJsonObject{}).heldUntil("answer"));
    QSignalSpy toasts(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(5));

    x.coordinator->answerApplied();
    QTRY_COMPARE(x.f.backend.heldReplyCount("answer"), 1);
    // The job's status changed elsewhere meanwhile.
    x.coordinator->cancelFollowUp(5);
    x.f.backend.releaseGate("answer");
    QTRY_COMPARE(toasts.count(), 1);
    // The failure is still reported, but job 5 does not return. This is the difference from a
    // plain dismissal: cancelFollowUp withdraws the job, while dismissActivePrompt only hides a
    // question that an unsent answer leaves open.
    QVERIFY(!x.coordinator->activePrompt());
    QVERIFY(x.queuedJobIds().isEmpty());
}

void TestApplyConfirmation::secondAnswerWhileOneIsOutIsIgnored()
{
    PromptsFixture x;
    x.f.backend.on("POST", PromptsFixture::actionPath(5),
                   FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("answer"));
    QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(5));
    x.coordinator->answerApplied();
    QTRY_COMPARE(x.f.backend.heldReplyCount("answer"), 1);
    // Gives the opposite answer on purpose. The single event at the end carries ConfirmApplied, so
    // the first answer won and the second was neither sent nor kept for later.
    x.coordinator->answerWontApply();
    x.f.backend.releaseGate("answer");
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(x.f.backend.requestCount(), 1);
    QCOMPARE(JobStatusEvents::action(changed.at(0).at(0).toMap()), std::optional(JobAction::ConfirmApplied));
}

void TestApplyConfirmation::answerWithoutPromptSendsNothing()
{
    PromptsFixture x;
    QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
    // The calls are awaited to their end, so a request count of zero afterwards is final and not
    // merely early.
    await(x.coordinator->confirmActivePromptApplied());
    await(x.coordinator->markActivePromptNotInterested());
    QCOMPARE(x.f.backend.requestCount(), 0);
    QCOMPARE(changed.count(), 0);
}

void TestApplyConfirmation::openJobStagesNavigationAndKeepsThePrompt()
{
    PromptsFixture x;
    x.coordinator->navigateToActivePromptJob();
    // Without a prompt there is no job to open, so nothing is staged.
    QVERIFY(!x.store->pendingNavigation());

    x.coordinator->enqueuePrompt(PromptsFixture::makePrompt(77));
    x.coordinator->navigateToActivePromptJob();
    QCOMPARE(x.store->pendingNavigation(), std::optional(PendingNavigation::job(77)));
    QVERIFY(!x.store->pendingInfoToast());
    // Opening the job is not an answer: the prompt stays on screen while the user looks at the
    // posting.
    QCOMPARE(x.activeJobId(), std::optional<qint64>(77));
}

PELLORA_TEST_GUILESS_MAIN(TestApplyConfirmation)
#include "tst_applyconfirmation.moc"
